// Light operation types; other types are ignored by the light node.
#pragma once

#include <cstdint>

namespace orvane {

inline constexpr std::uint8_t LIGHT_POSITION = 0;
inline constexpr std::uint8_t LIGHT_COLOURS = 1;

}  // namespace orvane
