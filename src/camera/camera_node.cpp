#include "camera/camera_node.h"

#include <GL/gl.h>

#include "camera/camera_ops.h"
#include "scene/float_convert.h"

namespace orvane {
namespace {

// Fog, clear, fade and glow colours are in 256ths; the background's in 255ths.
Rgba colour256(const Operation& op, float alpha) {
    return {op.param(3) / 256.0f, op.param(4) / 256.0f, op.param(5) / 256.0f, alpha};
}

std::int32_t fogMode(std::int32_t choice) {
    switch (choice) {
    case 0: return GL_LINEAR;
    case 1: return GL_EXP;
    case 2: return GL_EXP2;
    default: return FOG_OFF;
    }
}

}  // namespace

void CameraNode::applyOp(Operation& op) {
    auto p = [&op](int i) { return op.param(i); };
    switch (op.opType()) {
    case CAM_VIEW:
        eye = {p(0) / 32.0f, p(1) / 32.0f, p(2) / 32.0f};
        target = {p(3) / 32.0f, p(4) / 32.0f, p(5) / 32.0f};
        roll = p(6);
        break;
    case CAM_FOG:
        fog.mode = fogMode(truncToInt32(p(0)));
        fog.colour = colour256(op, 1.0f);
        fog.start = p(6) / 32.0f;
        fog.end = p(7) / 32.0f;
        fog.density = p(9) / 100.0f;
        break;
    case CAM_CLEAR:
        frameClear.enabled = p(0) > 0.0f;
        frameClear.useFogColour = p(6) > 0.0f;
        frameClear.colour = colour256(op, 1.0f);
        break;
    case CAM_FADE: fadeColour = colour256(op, p(0) / 100.0f); break;
    case CAM_GLOW:
        if (p(0) > 0.0f) {
            effectFlags |= GLOW_ON;
            glow.spread = p(0);
            glow.count = truncToInt32(p(1));
            glow.colour = colour256(op, p(0) / 100.0f);
        } else {
            effectFlags &= ~GLOW_ON;
        }
        break;
    case CAM_BACKGROUND:
        background = {truncToInt32(p(0)), p(3) / 100.0f,
                      p(4) / 100.0f,      p(6) / 100.0f,
                      p(7) / 100.0f,      {p(9) / 255.0f, p(10) / 255.0f, p(11) / 255.0f, p(1) / 255.0f}};
        break;
    case CAM_LENS:
        viewport = {p(0) > 0.0f, p(3), p(4), p(6), p(7)};
        fov = p(9);
        aspect = p(10);
        break;
    default: break;  // overlays, texts and ring blurs are drawn from the list by the frame
    }
}

}  // namespace orvane
