// Clock operation type: the clock's one operation chooses the active camera (parameter 0,
// truncated toward zero); every other type does nothing.
#pragma once

#include <cstdint>

namespace orvane {

inline constexpr std::uint8_t CLOCK_CAMERA = 0;

}  // namespace orvane
