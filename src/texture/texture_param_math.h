// The parameter arithmetic every texture operation shares, in one place: reading a parameter
// as an integer, the 256ths-of-the-edge scaling, 32-bit arithmetic that wraps like the
// processor's, and log2 of the working size. Changing any of these changes the texture output
// (and every picture and golden hash that shows a texture).
#pragma once

#include <cstdint>

#include "scene/float_convert.h"
#include "scene/operation.h"

namespace orvane::texmath {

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

// A position or length in 256ths of the texture edge, in pixels: (v << workLog2) >> 8 on the
// 32-bit pattern of v with a logical shift. 0..255 give v * W / 256 rounded down, 256 gives W,
// and a negative v gives at least W. Results are below 2^24, so sums of two never wrap.
inline std::uint32_t scaled256(std::int32_t v, std::uint8_t workLog2) {
    return (static_cast<std::uint32_t>(v) << workLog2) >> 8;
}

// workLog2 of an edge length: the doublings from 2 up to n, starting at 1, so exact for powers
// of two from 2 up and 1 for n = 1 (and for n <= 2).
inline std::uint8_t workLog2For(std::int32_t n) {
    std::uint8_t log2 = 1;
    for (std::int64_t a = 2; a < n; a *= 2) ++log2;
    return log2;
}

}  // namespace orvane::texmath
