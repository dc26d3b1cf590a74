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

// Only declared here, since the handler signatures and CameraOpDecl need just the name.
class CameraNode;

// These values run 0 to 9 and the rows of CAMERA_OPS list them in that same order.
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
// Defined in camera_node.cpp; types drawn by the frame have no handler and get nullptr in the
// table instead.
void applyCameraLens(CameraNode& camera, const Operation& op);

using CameraOpDecl = OpDecl<void (*)(CameraNode&, const Operation&)>;

// Values of CAM_FOG mode (truncated toward zero; camera_node.cpp maps them to OpenGL's).
inline constexpr int FOG_LINEAR = 0;
inline constexpr int FOG_EXP = 1;
inline constexpr int FOG_EXP2 = 2;
// Any other number also turns fog off, because camera_node.cpp's fogMode sends every value outside
// 0..2 to FOG_MODE_OFF.
inline constexpr int FOG_OFF = 3;  // as every value outside 0..2

namespace camera_values {
// One entry per mode value with its meaning, given to the CAM_FOG mode parameter through modes().
inline constexpr std::array<OpValue, 4> FOG_MODES{{
    {ORVANE_OP(FOG_LINEAR), "linear from fog_start (none) to fog_end (all fog), distances from the eye"},
    {ORVANE_OP(FOG_EXP), "exponential: the fog's share is 1 - e^(-density x distance)"},
    {ORVANE_OP(FOG_EXP2), "exponential squared: 1 - e^(-(density x distance)^2), clearer near, thicker far"},
    {ORVANE_OP(FOG_OFF), "no fog (as every value outside 0..2)"},
}};

// A texture drawn into a rectangle of the screen, tinted (overlays and backgrounds): nothing is
// drawn without a texture. The overlay rounds its texture position to the nearest, the
// background truncates it.
inline constexpr OpNeed SCREEN_TEXTURE = needsWhole("texture", 0);
// Builds the twelve slots shared by CAM_OVERLAY and CAM_BACKGROUND, which differ only in how the
// texture slot is described. The empty {} entries keep x at 3, width at 6 and red at 9 in both
// rows, and every slot but texture is tied to SCREEN_TEXTURE. applyCameraBackground finds these
// slots by name.
consteval OpParams screenTextureParams(std::string_view textureMeaning) {
    return {
        {"texture", textureMeaning, "-1, 0..", "-1 (left out: texture 0)", OpParamRef::Texture},
        needing({"alpha", "alpha, 255ths (255 = the texture's own)", "0..255", ""}, SCREEN_TEXTURE),
        {},
        needing(SCREEN_X, SCREEN_TEXTURE),
        needing(SCREEN_Y, SCREEN_TEXTURE),
        {},
        needing(SCREEN_W, SCREEN_TEXTURE),
        needing(SCREEN_H, SCREEN_TEXTURE),
        {},
        needing(RED_255, SCREEN_TEXTURE),
        needing(GREEN_255, SCREEN_TEXTURE),
        needing(BLUE_255, SCREEN_TEXTURE),
    };
}

// fog_start and fog_end below are tied to LINEAR_FOG and density to EXP_FOG; EXP_FOG is given both
// FOG_EXP and FOG_EXP2, so density serves both exponential modes.
inline constexpr OpNeed LINEAR_FOG = needsWhole("mode", FOG_LINEAR, FOG_LINEAR);
inline constexpr OpNeed EXP_FOG = needsWhole("mode", FOG_EXP, FOG_EXP2);
// The clear row ties its own red, green and blue to use_fog_colour not being positive, the reverse
// of the other conditions here.
inline constexpr OpNeed OWN_CLEAR_COLOUR = needsNotPositive("use_fog_colour");
inline constexpr OpNeed FADE = needsPositive("alpha");
inline constexpr OpNeed GLOW = needsPositive("spread");
inline constexpr OpNeed VIEWPORT = needsPositive("viewport");
// Ties the ring's radius and colour to copies; the copies parameter reads 0 as off.
inline constexpr OpNeed RING = needsWhole("copies", 1);
}  // namespace camera_values

// Built in an immediately invoked lambda so the using-directive for camera_values stays inside it.
inline constexpr std::array<CameraOpDecl, 10> CAMERA_OPS = [] {
    using namespace camera_values;
    // Slots are positional, and the {} entries are unused indices. They keep red, green and blue
    // at 3 to 5 in the fog, clear, fade and glow rows, which colour256 in camera_node.cpp reads
    // and checks with a static_assert. Fog colours are in 256ths while overlay, background and
    // ring blur colours are in 255ths, and camera_node.cpp divides by 256 or 255 to match. The
    // same names are read back when the frame draws the handler-less types.
    return std::array<CameraOpDecl, 10>{{
        {ORVANE_OP(CAM_VIEW),
         applyCameraView,
         "eye, target and roll of the view",
         {named("eye_x", X_32),
          named("eye_y", Y_32),
          named("eye_z", Z_32),
          named("target_x", X_32),
          named("target_y", Y_32),
          named("target_z", Z_32),
          {"roll", "roll, degrees: up is (sin roll, cos roll, 0)", "-360..360", "0"}}},
        {ORVANE_OP(CAM_FOG),
         applyCameraFog,
         "fog, for the rest of the frame",
         {modes({"mode", "fog mode (FOG_*)", "0..3", "FOG_LINEAR"}, FOG_MODES, "no fog, as FOG_OFF"),
          {},
          {},
          {"red", "red, 256ths (256 = full); also the clear colour of CAM_CLEAR use_fog_colour", "0..256", ""},
          GREEN_256,
          BLUE_256,
          needing({"fog_start", "where the fog begins, distance from the eye, 32 = 1 unit", "0..", ""}, LINEAR_FOG),
          needing({"fog_end", "where the fog is whole, distance from the eye, 32 = 1 unit", "0..", ""}, LINEAR_FOG),
          {},
          needing({"density", "density, hundredths per unit", "0..100", ""}, EXP_FOG)}},
        {ORVANE_OP(CAM_CLEAR),
         applyCameraClear,
         "how the frame starts: a camera without this clears to black",
         {{"clear", "clear colour and depth when > 0; else the previous frame stays underneath", "0, 1", ""},
          {},
          {},
          needing(RED_256, OWN_CLEAR_COLOUR),
          needing(GREEN_256, OWN_CLEAR_COLOUR),
          needing(BLUE_256, OWN_CLEAR_COLOUR),
          needing({"use_fog_colour", "clear to the fog colour when > 0", "0, 1", "0"}, needsPositive("clear"))}},
        {ORVANE_OP(CAM_FADE),
         applyCameraFade,
         "a colour over the whole frame, overlays and texts included",
         {{"alpha", "alpha, percent", "0..100", "0 = none"},
          {},
          {},
          needing(RED_256, FADE),
          needing(GREEN_256, FADE),
          needing(BLUE_256, FADE)}},
        {ORVANE_OP(CAM_GLOW),
         applyCameraGlow,
         "adds count copies of the 128 x 128 capture image over the frame, each larger and dimmer than the last",
         {{"spread",
           "how far the copies reach: copy i of count passes each edge by i/count x spread x 2 percent of the "
           "screen width; > 0 turns the glow on",
           "0..20", "0 = off"},
          needing({"count", "copies (1: only the one in place)", "1..", ""}, GLOW),
          {},
          needing({"red", "red of the first copy, 256ths (256 = full)", "0..256", ""}, GLOW),
          needing(GREEN_256, GLOW),
          needing(BLUE_256, GLOW)}},
        {ORVANE_OP(CAM_OVERLAY), nullptr,
         "a texture drawn over the frame (by its alpha), after the glow and ring blurs; drawn from the list every "
         "frame",
         screenTextureParams("texture position (or @name), to the nearest; -1 none")},
        {ORVANE_OP(CAM_BACKGROUND), applyCameraBackground, "a texture drawn behind the meshes, after the clear",
         screenTextureParams("texture position (or @name), truncated; -1 none")},
        {ORVANE_OP(CAM_LENS),
         applyCameraLens,
         "sub-viewport and field of view",
         {{"viewport", "draw into the rectangle below when > 0, else into the whole window", "0, 1", "0"},
          {},
          {},
          needing(SCREEN_X, VIEWPORT),
          needing(SCREEN_Y, VIEWPORT),
          {},
          needing(SCREEN_W, VIEWPORT),
          needing(SCREEN_H, VIEWPORT),
          {},
          {"fov", "field of view: the vertical angle is fov x 4/3 degrees (45 gives 60)", "1..134", "70 before any"},
          {"aspect", "aspect (holds only on the frame fov changes; 4/3 on every other)", "4/3", "1.33333"}}},
        {ORVANE_OP(CAM_TEXT),
         nullptr,
         "the name as 2D text (printable ASCII), glyphs a tenth of the screen width tall; drawn from the list "
         "every frame",
         {{"x", "left end of the baseline, percent of the screen width", "0..100", ""},
          {"y", "baseline, percent of the screen height", "0..100", ""},
          {},
          RED_256,
          GREEN_256,
          BLUE_256}},
        {ORVANE_OP(CAM_RING_BLUR),
         nullptr,
         "adds copies + 1 copies of the 128 x 128 capture image, one in place and the rest around a ring; drawn "
         "from the list every frame",
         {needing({"radius", "ring radius, screen pixels (the same at every window size)", "0..", ""}, RING),
          {"copies", "copies around the ring", "0..", "0 = off"},
          {},
          needing(RED_255, RING),
          needing(GREEN_255, RING),
          needing(BLUE_255, RING)}},
    }};
}();
// These checks run at compile time over the whole table, so an edit that breaks one stops the
// build.
static_assert(opsDenseByType(CAMERA_OPS));
static_assert(opsDescribed(CAMERA_OPS));
// A camera's build is its anim list alone (camera_node.h).
static_assert(opsActIn(CAMERA_OPS, OpList::Anim));

}  // namespace orvane
