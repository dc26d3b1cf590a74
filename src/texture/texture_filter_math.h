// Arithmetic the texture filters and distortions share (internal to texture_filters.cpp,
// texture_blur.cpp, texture_normal_map.cpp, texture_sampling.cpp and texture_distortions.cpp):
// the signed 256ths scaling and the check that the working state describes an image the
// operation may touch. The parameter arithmetic itself lives in texture_param_math.h.
#pragma once

#include <cstdint>
#include <span>

#include "scene/operation.h"
#include "texture/texture_param_math.h"
#include "texture/texture_work.h"

namespace orvane::filter {

using texmath::intParam;
using texmath::wrapAdd;
using texmath::wrapMul;
using texmath::wrapSub;

// v x W / 256 with a signed division rounding toward zero (the product wraps).
inline std::int32_t scaleSigned256(std::int32_t v, std::int32_t size) { return wrapMul(v, size) / 256; }

using texmath::scaled256;
using texmath::workLog2For;

// True when the working state describes a square power-of-two image of at most 512 x 512
// that `image` holds; the operations touch nothing otherwise (working size never set, or an
// image shorter than workPixels), so every mask, shift and index stays inside its limits.
inline bool workFits(std::span<const std::uint32_t> image, const TextureWork& work) {
    const std::int32_t w = work.workSize;
    return w >= 1 && w <= MAX_TEXTURE_SIZE && (w & (w - 1)) == 0 && work.workPixels == w * w &&
           work.workLog2 == workLog2For(w) && image.size() >= static_cast<std::size_t>(work.workPixels);
}

}  // namespace orvane::filter
