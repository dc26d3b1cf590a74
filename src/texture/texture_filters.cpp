// PLACEHOLDER: the texture filters are being written; every function here still does nothing.
#include "texture/texture_operations.h"

namespace orvane {

void filterBlur(TexturePixels, const Operation&) {}
void filterInvert(TexturePixels, const Operation&) {}
void filterContrast(TexturePixels, const Operation&) {}
void filterTint(TexturePixels, const Operation&) {}
void filterEmboss(TexturePixels, const Operation&) {}
void filterGlow(TexturePixels, const Operation&) {}
void filterNormalMap(TexturePixels, const Operation&) {}

}  // namespace orvane
