// PLACEHOLDER: the texture generators are being written; every function here still does nothing.
#include "texture/texture_operations.h"

namespace orvane {

void generateFill(TexturePixels, const Operation&) {}
void generateRect(TexturePixels, const Operation&) {}
void generateDisc(TexturePixels, const Operation&) {}
void generateChecker(TexturePixels, const Operation&) {}
void generatePlasma(TexturePixels, const Operation&) {}
void generateNoise(TexturePixels, const Operation&) {}
void generateDots(TexturePixels, const Operation&) {}
void generateClouds(TexturePixels, const Operation&) {}

}  // namespace orvane
