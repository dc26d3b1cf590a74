/*
 * Turns camera operations into CameraNode fields. applyOp sends each operation through the
 * CAMERA_OPS table to one of the handlers here, and each handler reads its parameters by name and
 * scales them from the table's units into floats. Fog, clear, fade and glow colours all go through
 * one helper that reads three parameters from a single index, so the compile-time check below ties
 * that index and its ranges together in all four rows. Each call overwrites the fields it sets, so
 * for those fields the last operation of a type wins.
 */
#include "camera/camera_node.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>

#include "camera/camera_ops.h"
#include "scene/float_convert.h"

namespace orvane {
namespace {

// Fog, clear, fade and glow colours are in 256ths at parameters 3-5 (the background's are in
// 255ths); the rows of the four types give them the range of 256ths.
constexpr int COLOUR_PARAM = opParams(CAMERA_OPS, CAM_FOG)["red"];
// Fails the build unless the red, green and blue slots at COLOUR_PARAM have the 256ths ranges in
// each of the four rows, because colour256 reads the same three indices whatever the type; if a
// row were reordered, other parameters would be read in as colour.
static_assert(std::ranges::all_of(std::array{CAM_FOG, CAM_CLEAR, CAM_FADE, CAM_GLOW}, [](std::uint8_t type) {
    const auto& p = findOpDecl(CAMERA_OPS, type)->params.list;
    return p[COLOUR_PARAM].range == RED_256.range && p[COLOUR_PARAM + 1].range == GREEN_256.range &&
           p[COLOUR_PARAM + 2].range == BLUE_256.range;
}));

// Divides by 256, so 256 gives 1.0 and 128 gives 0.5; alpha is passed in because each type takes
// it from a different place.
Rgba colour256(const Operation& op, float alpha) {
    return {op.param(COLOUR_PARAM) / 256.0f, op.param(COLOUR_PARAM + 1) / 256.0f, op.param(COLOUR_PARAM + 2) / 256.0f,
            alpha};
}

// FOG_OFF, negatives and anything above 2 all yield FOG_MODE_OFF, the value FogSettings starts
// with.
std::int32_t fogMode(std::int32_t choice) {
    switch (choice) {
    case FOG_LINEAR: return GL_LINEAR;
    case FOG_EXP: return GL_EXP;
    case FOG_EXP2: return GL_EXP2;
    default: return FOG_MODE_OFF;  // FOG_OFF and every other value
    }
}

}  // namespace

// Types without a handler (overlays, texts, ring blurs) are drawn from the list by the frame.
void CameraNode::applyOp(Operation& op) { runOpFromTable<CAMERA_OPS>(*this, op); }

// Positions are in 32nds of a scene unit.
void applyCameraView(CameraNode& camera, const Operation& op) {
    constexpr OpParams P = opParams(CAMERA_OPS, CAM_VIEW);
    // Dividing by 32 turns 32nds into scene units: an eye_z of -320 puts the eye at z = -10.
    camera.eye = {op.param(P["eye_x"]) / 32.0f, op.param(P["eye_y"]) / 32.0f, op.param(P["eye_z"]) / 32.0f};
    camera.target = {op.param(P["target_x"]) / 32.0f, op.param(P["target_y"]) / 32.0f, op.param(P["target_z"]) / 32.0f};
    camera.roll = op.param(P["roll"]);
}

void applyCameraFog(CameraNode& camera, const Operation& op) {
    constexpr OpParams P = opParams(CAMERA_OPS, CAM_FOG);
    FogSettings& fog = camera.fog;
    fog.mode = fogMode(truncToInt32(op.param(P["mode"])));
    fog.colour = colour256(op, 1.0f);
    // fog_start and fog_end are in 32nds like positions (64 gives 2 units); density is in
    // hundredths, so 50 gives 0.5.
    fog.start = op.param(P["fog_start"]) / 32.0f;
    fog.end = op.param(P["fog_end"]) / 32.0f;
    fog.density = op.param(P["density"]) / 100.0f;
}

void applyCameraClear(CameraNode& camera, const Operation& op) {
    constexpr OpParams P = opParams(CAMERA_OPS, CAM_CLEAR);
    // Any positive value turns the clear on, and zero or a negative turns it off.
    camera.frameClear.enabled = op.param(P["clear"]) > 0.0f;
    camera.frameClear.useFogColour = op.param(P["use_fog_colour"]) > 0.0f;
    camera.frameClear.colour = colour256(op, 1.0f);
}

void applyCameraFade(CameraNode& camera, const Operation& op) {
    constexpr OpParams P = opParams(CAMERA_OPS, CAM_FADE);
    // Alpha is a percent, so 50 gives 0.5, and 0 leaves the fade colour fully transparent.
    camera.fadeColour = colour256(op, op.param(P["alpha"]) / 100.0f);
}

void applyCameraGlow(CameraNode& camera, const Operation& op) {
    constexpr OpParams P = opParams(CAMERA_OPS, CAM_GLOW);
    const float spread = op.param(P["spread"]);
    // Only a positive spread sets GLOW_ON and the settings; otherwise only the flag is cleared, so
    // spread, count and colour keep their last values. The colour's alpha is spread / 100, so a
    // spread of 6 gives 0.06.
    if (spread > 0.0f) {
        camera.effectFlags |= GLOW_ON;
        camera.glow.spread = spread;
        camera.glow.count = truncToInt32(op.param(P["count"]));
        camera.glow.colour = colour256(op, spread / 100.0f);
    } else {
        camera.effectFlags &= ~GLOW_ON;
    }
}

// Position and size in percent of the screen, colour and alpha in 255ths.
void applyCameraBackground(CameraNode& camera, const Operation& op) {
    constexpr OpParams P = opParams(CAMERA_OPS, CAM_BACKGROUND);
    // Unlike colour256, the colour here is in 255ths, and position and size are percents turned
    // into fractions: an x of 25 gives 0.25.
    auto p = [&op](int i) { return op.param(i); };
    camera.background = {truncToInt32(p(P["texture"])),
                         p(P["x"]) / 100.0f,
                         p(P["y"]) / 100.0f,
                         p(P["width"]) / 100.0f,
                         p(P["height"]) / 100.0f,
                         {p(P["red"]) / 255.0f, p(P["green"]) / 255.0f, p(P["blue"]) / 255.0f, p(P["alpha"]) / 255.0f}};
}

void applyCameraLens(CameraNode& camera, const Operation& op) {
    constexpr OpParams P = opParams(CAMERA_OPS, CAM_LENS);
    auto p = [&op](int i) { return op.param(i); };
    // Unlike the other handlers, this one stores the viewport rectangle, fov and aspect unscaled,
    // in the table's own units.
    camera.viewport = {p(P["viewport"]) > 0.0f, p(P["x"]), p(P["y"]), p(P["width"]), p(P["height"])};
    camera.fov = p(P["fov"]);
    camera.aspect = p(P["aspect"]);
}

}  // namespace orvane
