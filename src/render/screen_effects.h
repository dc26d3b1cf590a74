// The screen-space finish of a frame, in the order the frame applies them: glow, ring blurs,
// image overlays, texts, fade. Glow and ring blur add copies of the 128 x 128 capture image;
// overlays paste textures at rectangles in fractions of the screen; texts print the overlay
// font; the fade covers everything with one translucent colour.
//
// Colour scales: ring-blur and overlay colours are 0..255, text colours 0..256 (as the
// camera's own glow, fade, fog and clear colours). Screen sizes W, H are the frame context's.
#pragma once

#include <array>

#include "camera/camera_node.h"
#include "render/frame_context.h"

namespace orvane {

// Copy i of count of the glow: its quad reaches `reach` pixels beyond every screen edge and
// carries `rgb` (the glow colour times 1 - i / count).
struct GlowCopy {
    float reach = 0.0f;
    std::array<float, 3> rgb{};
};
GlowCopy glowCopy(const GlowSettings& glow, int i, int screenW);

// Offset in pixels of copy j of n around a ring blur's circle of `radius`.
struct ScreenOffset {
    float dx = 0.0f;
    float dy = 0.0f;
};
ScreenOffset ringBlurOffset(float radius, int j, int n);

// The rectangle a CAM_OVERLAY operation describes (texture rounded to nearest, ties to even).
OverlayRect overlayFromOp(const Operation& op);

// The pixel viewport of a camera's sub-viewport on a W x H screen (percentages, truncated).
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
PixelRect subViewportRect(const ViewportSettings& viewport, int screenW, int screenH);

// One textured, blended rectangle; nothing when rect.texture names no texture of `registry`.
// Expects screen space open.
void drawOverlay(const FrameContext& frame, const OverlayRect& rect, const NodeRegistry& registry);

// Whether the glow, or ring blur operation `op`, draws copies of the capture image: what the
// frame asks before it spends a capture pass on that image.
bool glowDrawn(const CameraNode& camera);
bool ringBlurDrawn(const Operation& op);

// The five effects of `camera` (glow, ring blurs, overlays, texts, fade), in that order, as the
// frame draws them: opens screen space, draws the glow and ring blurs through the camera's
// sub-viewport, sets the viewport to the window for the rest, closes screen space. Each effect
// sets the blend, colour and texture-unit state it draws with; what it leaves is listed in
// render/gl_state.md. With GL checks on, a GL error after an effect names it.
void drawScreenEffects(const FrameContext& frame, const CameraNode& camera, const NodeRegistry& registry);

}  // namespace orvane
