// The texture operations the dispatcher runs, one function each, all on the working state
// (texture_work.h): generators draw into `target` (the generator layer, cleared before each
// operation); filters, distortions and the image import work on the image itself. Each reads
// its parameters from the operation as its file documents.
#pragma once

#include <cstdint>
#include <span>

#include "scene/operation.h"

namespace orvane {

using TexturePixels = std::span<std::uint32_t>;

// Generators (texture_generators.cpp)
void generateFill(TexturePixels target, const Operation& op);     // TEX_FILL
void generateRect(TexturePixels target, const Operation& op);     // TEX_RECT
void generateDisc(TexturePixels target, const Operation& op);     // TEX_DISC
void generateChecker(TexturePixels target, const Operation& op);  // TEX_CHECKER
void generatePlasma(TexturePixels target, const Operation& op);   // TEX_PLASMA
void generateNoise(TexturePixels target, const Operation& op);    // TEX_NOISE
void generateDots(TexturePixels target, const Operation& op);     // TEX_DOTS
void generateClouds(TexturePixels target, const Operation& op);   // TEX_CLOUDS

// Filters (texture_filters.cpp)
void filterBlur(TexturePixels image, const Operation& op);       // TEX_BLUR
void filterInvert(TexturePixels image, const Operation& op);     // TEX_INVERT
void filterContrast(TexturePixels image, const Operation& op);   // TEX_CONTRAST
void filterTint(TexturePixels image, const Operation& op);       // TEX_TINT
void filterEmboss(TexturePixels image, const Operation& op);     // TEX_EMBOSS
void filterGlow(TexturePixels image, const Operation& op);       // TEX_GLOW
void filterNormalMap(TexturePixels image, const Operation& op);  // TEX_NORMALMAP

// Distortions (texture_distortions.cpp)
void distortRotozoom(TexturePixels image, const Operation& op);  // TEX_ROTOZOOM
void distortTwirl(TexturePixels image, const Operation& op);     // TEX_TWIRL

// Store slots (texture_store.cpp): the slot is parameter 0 truncated; one outside 0..15 is
// ignored. Recall combines the slot into the image with the operation's combine mode.
void storeImage(TexturePixels image, const Operation& op);       // TEX_STORE
void storeClearImage(TexturePixels image, const Operation& op);  // TEX_STORE_CLEAR
void recallImage(TexturePixels image, const Operation& op);      // TEX_RECALL
void clearImage(TexturePixels image, const Operation& op);       // TEX_CLEAR

// Image import from the asset pack (texture_image.cpp)
void importImage(TexturePixels image, const Operation& op);  // TEX_IMAGE

}  // namespace orvane
