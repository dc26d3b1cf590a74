// Camera operation types. Types 0-4, 6 and 7 set camera fields; overlays, texts and ring
// blurs (5, 8, 9) set nothing and are read from the camera's animOps by the frame's
// screen-space effects. Types above 9 are ignored.
#pragma once

#include <cstdint>

namespace orvane {

inline constexpr std::uint8_t CAM_VIEW = 0;
inline constexpr std::uint8_t CAM_FOG = 1;
inline constexpr std::uint8_t CAM_CLEAR = 2;
inline constexpr std::uint8_t CAM_FADE = 3;
inline constexpr std::uint8_t CAM_GLOW = 4;
inline constexpr std::uint8_t CAM_OVERLAY = 5;
inline constexpr std::uint8_t CAM_BACKGROUND = 6;
inline constexpr std::uint8_t CAM_LENS = 7;
inline constexpr std::uint8_t CAM_TEXT = 8;
inline constexpr std::uint8_t CAM_RING_BLUR = 9;

}  // namespace orvane
