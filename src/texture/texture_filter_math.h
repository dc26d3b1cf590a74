// Arithmetic the texture filters and distortions share (internal to texture_filters.cpp,
// texture_blur.cpp, texture_normal_map.cpp, texture_sampling.cpp and texture_distortions.cpp):
// parameter reading, 32-bit integer arithmetic that wraps around like the processor's, and the
// check that the working state describes an image the operation may touch.
#pragma once

#include <cstdint>
#include <span>

#include "scene/float_convert.h"
#include "scene/operation.h"
#include "texture/texture_work.h"

namespace orvane::filter {

// Parameter i truncated toward zero (out of range and NaN: INT32_MIN).
inline std::int32_t intParam(const Operation& op, int i) { return truncToInt32(op.param(i)); }

// Signed 32-bit +, - and x that wrap modulo 2^32 (signed overflow is undefined in C++).
inline std::int32_t wrapAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline std::int32_t wrapSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
inline std::int32_t wrapMul(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// v x W / 256 with a signed division rounding toward zero (the product wraps).
inline std::int32_t scaleSigned256(std::int32_t v, std::int32_t size) { return wrapMul(v, size) / 256; }

// A length in 256ths of the texture edge, in pixels: (v << workLog2) >> 8 on the 32-bit
// pattern of v with a logical shift, so 256 is W and a negative v is very large.
inline std::uint32_t scaled256(std::int32_t v, std::uint8_t workLog2) {
    return (static_cast<std::uint32_t>(v) << workLog2) >> 8;
}

// workLog2 as the working-size setter computes it: log2 W, and 1 for W = 1.
inline std::uint8_t workLog2For(std::int32_t size) {
    std::uint8_t log2 = 1;
    for (std::int32_t a = 2; a < size; a *= 2) ++log2;
    return log2;
}

// True when the working state describes a square power-of-two image of at most 512 x 512
// that `image` holds; the operations touch nothing otherwise (working size never set, or an
// image shorter than workPixels), so every mask, shift and index stays inside its limits.
inline bool workFits(std::span<const std::uint32_t> image, const TextureWork& work) {
    const std::int32_t w = work.workSize;
    return w >= 1 && w <= MAX_TEXTURE_SIZE && (w & (w - 1)) == 0 && work.workPixels == w * w &&
           work.workLog2 == workLog2For(w) && image.size() >= static_cast<std::size_t>(work.workPixels);
}

}  // namespace orvane::filter
