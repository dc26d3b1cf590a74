// The camera operations, declared once: type, name, handler and parameter names. Types with a
// handler set camera fields (camera_node.cpp); overlays, texts and ring blurs have none: they
// stay in the camera's animOps and the frame's screen-space effects draw them from there,
// reading their parameters through the same names. Types without a row do nothing.
#pragma once

#include <algorithm>
#include <array>

#include "camera/camera_ops.h"
#include "scene/op_table.h"

namespace orvane {

class CameraNode;

using CameraOpDecl = OpDecl<void (*)(CameraNode&, const Operation&)>;

void applyCameraView(CameraNode& camera, const Operation& op);        // CAM_VIEW
void applyCameraFog(CameraNode& camera, const Operation& op);         // CAM_FOG
void applyCameraClear(CameraNode& camera, const Operation& op);       // CAM_CLEAR
void applyCameraFade(CameraNode& camera, const Operation& op);        // CAM_FADE
void applyCameraGlow(CameraNode& camera, const Operation& op);        // CAM_GLOW
void applyCameraBackground(CameraNode& camera, const Operation& op);  // CAM_BACKGROUND
void applyCameraLens(CameraNode& camera, const Operation& op);        // CAM_LENS

inline constexpr std::array<CameraOpDecl, 10> CAMERA_OPS{{
    {ORVANE_OP(CAM_VIEW), applyCameraView, {{"eye_x", "eye_y", "eye_z", "target_x", "target_y", "target_z", "roll"}}},
    {ORVANE_OP(CAM_FOG),
     applyCameraFog,
     {{"mode", "", "", "red", "green", "blue", "fog_start", "fog_end", "", "density"}}},
    {ORVANE_OP(CAM_CLEAR), applyCameraClear, {{"clear", "", "", "red", "green", "blue", "use_fog_colour"}}},
    {ORVANE_OP(CAM_FADE), applyCameraFade, {{"alpha", "", "", "red", "green", "blue"}}},
    {ORVANE_OP(CAM_GLOW), applyCameraGlow, {{"spread", "count", "", "red", "green", "blue"}}},
    {ORVANE_OP(CAM_OVERLAY),
     nullptr,
     {{"texture", "alpha", "", "x", "y", "", "width", "height", "", "red", "green", "blue"}}},
    {ORVANE_OP(CAM_BACKGROUND),
     applyCameraBackground,
     {{"texture", "alpha", "", "x", "y", "", "width", "height", "", "red", "green", "blue"}}},
    {ORVANE_OP(CAM_LENS),
     applyCameraLens,
     {{"viewport", "", "", "x", "y", "", "width", "height", "", "fov", "aspect"}}},
    {ORVANE_OP(CAM_TEXT), nullptr, {{"x", "y", "", "red", "green", "blue"}}},
    {ORVANE_OP(CAM_RING_BLUR), nullptr, {{"radius", "copies", "", "red", "green", "blue"}}},
}};
static_assert(opsDenseByType(CAMERA_OPS));

}  // namespace orvane
