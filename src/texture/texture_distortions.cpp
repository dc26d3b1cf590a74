// PLACEHOLDER: the texture distortions are being written; every function here still does nothing.
#include "texture/texture_operations.h"

namespace orvane {

void distortRotozoom(TexturePixels, const Operation&) {}
void distortTwirl(TexturePixels, const Operation&) {}

}  // namespace orvane
