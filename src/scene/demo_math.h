// Two pieces of arithmetic several node kinds share, in one place each. Both are part of the
// output: changing either changes pictures, particle paths and golden hashes.
#pragma once

#include <cstdint>

namespace orvane {

// ---- degrees to radians with the short pi ------------------------------------------------
// Every angle the scene gives in degrees (mesh rotations and twists, the camera's roll, the
// ring blur's copies) turns into radians as degrees * pi * 2 / 360, one float step at a time
// in that order, with pi as the float 3.14159 (3.14159012, not the float nearest pi).
inline constexpr float SHORT_PI = 3.14159f;
inline float degreesToRadians(float degrees) { return degrees * SHORT_PI * 2.0f / 360.0f; }

// ---- the 15-bit random generator ---------------------------------------------------------
// A linear congruential generator over 32768 states with the full period: next = (state *
// 15625 + 1) mod 2^15. Textures and particles each keep their own state and divide it by
// RANDOM15_DIVISOR, which is 32678 (not 32768), so results run from 0 to slightly above 1.
inline constexpr std::uint32_t nextRandom15(std::uint32_t state) { return (state * 15625u + 1u) & 0x7FFFu; }
inline constexpr double RANDOM15_DIVISOR = 32678.0;

}  // namespace orvane
