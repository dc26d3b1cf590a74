// Float to integer conversion by truncation toward zero, defined for every input.
//
// Values outside the 32-bit range and NaN give INT32_MIN, the "integer indefinite" result of
// the processor's truncating conversion; a plain cast would be undefined behaviour there.
#pragma once

#include <cstdint>
#include <limits>

namespace orvane {

constexpr std::int32_t truncToInt32(float v) {
    if (!(v >= -2147483648.0f && v < 2147483648.0f)) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

}  // namespace orvane
