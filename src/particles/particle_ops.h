// Particle system operation types; other types are ignored by the particle node.
#pragma once

#include <cstdint>

namespace orvane {

inline constexpr std::uint8_t PART_EMITTER = 0;
inline constexpr std::uint8_t PART_SHAPE = 1;
inline constexpr std::uint8_t PART_TEXTURE = 2;
inline constexpr std::uint8_t PART_GRAVITY = 3;

}  // namespace orvane
