// The camera operations, declared once: the type constants, the handler declarations and the
// table of their rows (name, handler, summary and parameters with units). Types with a handler
// set camera fields (camera_node.cpp); overlays, texts and ring blurs have none: they stay in
// the camera's animOps and the frame's screen-space effects draw them from there, reading their
// parameters through the same names. Types above 9 do nothing. The scene text catalog and
// `orvane-tool ops` read names and descriptions from the table.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "scene/op_params.h"
#include "scene/op_table.h"

namespace orvane {

class CameraNode;

inline constexpr std::uint8_t CAM_VIEW = 0;
inline constexpr std::uint8_t CAM_FOG = 1;
inline constexpr std::uint8_t CAM_CLEAR = 2;
inline constexpr std::uint8_t CAM_FADE = 3;
inline constexpr std::uint8_t CAM_GLOW = 4;
inline constexpr std::uint8_t CAM_OVERLAY = 5;  // drawn by the frame
inline constexpr std::uint8_t CAM_BACKGROUND = 6;
inline constexpr std::uint8_t CAM_LENS = 7;
inline constexpr std::uint8_t CAM_TEXT = 8;       // drawn by the frame
inline constexpr std::uint8_t CAM_RING_BLUR = 9;  // drawn by the frame

void applyCameraView(CameraNode& camera, const Operation& op);
void applyCameraFog(CameraNode& camera, const Operation& op);
void applyCameraClear(CameraNode& camera, const Operation& op);
void applyCameraFade(CameraNode& camera, const Operation& op);
void applyCameraGlow(CameraNode& camera, const Operation& op);
void applyCameraBackground(CameraNode& camera, const Operation& op);
void applyCameraLens(CameraNode& camera, const Operation& op);

using CameraOpDecl = OpDecl<void (*)(CameraNode&, const Operation&)>;

// A texture drawn into a rectangle of the screen, tinted (overlays and backgrounds).
inline constexpr OpParams SCREEN_TEXTURE_PARAMS{
    TEXTURE_REF, {"alpha", "alpha, 255ths", "0..255", ""},
    {},          SCREEN_X,
    SCREEN_Y,    {},
    SCREEN_W,    SCREEN_H,
    {},          RED_255,
    GREEN_255,   BLUE_255,
};

inline constexpr std::array<CameraOpDecl, 10> CAMERA_OPS{{
    {ORVANE_OP(CAM_VIEW),
     applyCameraView,
     "eye, target and roll",
     {named("eye_x", X_32),
      named("eye_y", Y_32),
      named("eye_z", Z_32),
      named("target_x", X_32),
      named("target_y", Y_32),
      named("target_z", Z_32),
      {"roll", "roll, degrees", "-360..360", "0"}}},
    {ORVANE_OP(CAM_FOG),
     applyCameraFog,
     "fog",
     {{"mode", "mode: 0 linear, 1 exp, 2 exp2, else off", "0..3", ""},
      {},
      {},
      RED_256,
      GREEN_256,
      BLUE_256,
      {"fog_start", "start, 32 = 1 unit (linear)", "0..", ""},
      {"fog_end", "end, 32 = 1 unit (linear)", "0..", ""},
      {},
      {"density", "density, percent (exp)", "0..100", ""}}},
    {ORVANE_OP(CAM_CLEAR),
     applyCameraClear,
     "clears the frame first",
     {{"clear", "clear when > 0", "0, 1", ""},
      {},
      {},
      RED_256,
      GREEN_256,
      BLUE_256,
      {"use_fog_colour", "use the fog colour when > 0", "0, 1", "0"}}},
    {ORVANE_OP(CAM_FADE),
     applyCameraFade,
     "a colour over the frame",
     {{"alpha", "alpha, percent", "0..100", "0 = none"}, {}, {}, RED_256, GREEN_256, BLUE_256}},
    {ORVANE_OP(CAM_GLOW),
     applyCameraGlow,
     "glow of the frame",
     {{"spread", "spread (> 0 on); also alpha in percent", "0..100", "0 = off"},
      {"count", "copies", "0..", ""},
      {},
      RED_256,
      GREEN_256,
      BLUE_256}},
    {ORVANE_OP(CAM_OVERLAY), nullptr, "a texture drawn over the frame", SCREEN_TEXTURE_PARAMS},
    {ORVANE_OP(CAM_BACKGROUND), applyCameraBackground, "a texture drawn behind the scene", SCREEN_TEXTURE_PARAMS},
    {ORVANE_OP(CAM_LENS),
     applyCameraLens,
     "viewport and field of view",
     {{"viewport", "sub-viewport when > 0", "0, 1", "0"},
      {},
      {},
      SCREEN_X,
      SCREEN_Y,
      {},
      SCREEN_W,
      SCREEN_H,
      {},
      {"fov", "vertical field of view, degrees", "1..179", ""},
      {"aspect", "aspect (holds only on the frame fov changes)", "4/3", "1.33333"}}},
    {ORVANE_OP(CAM_TEXT), nullptr, "the name as 2D text", {SCREEN_X, SCREEN_Y, {}, RED_256, GREEN_256, BLUE_256}},
    {ORVANE_OP(CAM_RING_BLUR),
     nullptr,
     "copies of the frame around a ring",
     {{"radius", "radius, pixels", "0..", ""},
      {"copies", "copies", "0..", "0 = off"},
      {},
      RED_255,
      GREEN_255,
      BLUE_255}},
}};
static_assert(opsDenseByType(CAMERA_OPS));
static_assert(opsDescribed(CAMERA_OPS));

}  // namespace orvane
