// Arithmetic the texture generators share (internal to texture_generators.cpp,
// texture_plasma.cpp, texture_clouds.cpp and their tests): parameter reading and the 256ths
// scaling (from texture_param_math.h), colour packing, and the double-precision truncation and rounding the generators
// are defined with.
#pragma once

#include <cstdint>
#include <limits>
#include <span>

#include "scene/float_convert.h"
#include "scene/operation.h"
#include "texture/texture_param_math.h"
#include "texture/texture_work.h"

namespace orvane::generator {

inline constexpr std::int32_t INT32_INDEFINITE = std::numeric_limits<std::int32_t>::min();

using texmath::intParam;
using texmath::scaled256;

// A pixel word 0xAARRGGBB from four components, shifted and OR-ed without masking: a component
// outside 0..255 spills into the bytes above it (a negative one sets every higher bit).
inline std::uint32_t packArgb(std::int32_t a, std::int32_t r, std::int32_t g, std::int32_t b) {
    return (static_cast<std::uint32_t>(a) << 24) | (static_cast<std::uint32_t>(r) << 16) |
           (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(b);
}

// truncToInt32 for doubles: toward zero; out of range and NaN give INT32_MIN.
inline std::int32_t truncDoubleToInt32(double v) {
    if (!(v > -2147483649.0 && v < 2147483648.0)) return INT32_INDEFINITE;
    return static_cast<std::int32_t>(v);
}

// Nearest integer, ties to even; results outside the 32-bit range and NaN give INT32_MIN.
// Adding and then subtracting 1.5 * 2^52 leaves a double of magnitude below 2^51 rounded to an
// integer in the current rounding mode, which the engine never moves from the default
// round-to-nearest-even: the same result as std::nearbyint without its library call (the
// compilers may not fold the two steps without -ffast-math). The range test keeps v far inside.
inline constexpr double ROUNDING_SHIFT = 6755399441055744.0;  // 1.5 * 2^52

// roundToInt32 for a v known to lie within +-2^30 (no range test).
inline std::int32_t roundSmallToInt32(double v) {
    return static_cast<std::int32_t>((v + ROUNDING_SHIFT) - ROUNDING_SHIFT);
}

inline std::int32_t roundToInt32(double v) {
    if (!(v >= -2147483648.5 && v < 2147483647.5)) return INT32_INDEFINITE;
    return static_cast<std::int32_t>((v + ROUNDING_SHIFT) - ROUNDING_SHIFT);
}

// Alpha equal to the mean of the three colour parameters, as the disc and dots use it:
// (red + green + blue) / 3 in double, truncated.
inline std::int32_t meanAlpha(float red, float green, float blue) {
    const double sum = static_cast<double>(red) + static_cast<double>(green) + static_cast<double>(blue);
    return truncDoubleToInt32(sum / 3.0);
}

// True when the working state describes a layer that `target` can hold; generators draw
// nothing otherwise (working size never set, or a target shorter than workPixels).
inline bool layerFits(std::span<const std::uint32_t> target, const TextureWork& work) {
    return work.workSize >= 1 && work.workSize <= MAX_TEXTURE_SIZE &&
           work.workPixels == work.workSize * work.workSize &&
           target.size() >= static_cast<std::size_t>(work.workPixels);
}

}  // namespace orvane::generator
