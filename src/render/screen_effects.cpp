/*
 * Draws a frame's screen-space finish from one camera. drawScreenEffects opens screen space and
 * walks the SCREEN_EFFECTS rows in order. At the first whole-window row it switches the viewport
 * to the window, once, and it runs a GL check after every row. Glow and ring blur add tinted
 * copies of the capture texture through beginCaptureCopies; overlays and fade blend by alpha. The
 * helpers that compute copy sizes, offsets and rectangles are public.
 */
#include "render/screen_effects.h"

#include <GL/gl.h>

#include <cmath>

#include "camera/camera_ops.h"
#include "gl/gl_context.h"
#include "gl/screen_space.h"
#include "render/gl_check.h"
#include "scene/demo_math.h"
#include "scene/float_convert.h"

namespace orvane {
namespace {

// Additive copies of the capture image: unit 0 textured with the capture, unit 1 untextured.
void beginCaptureCopies(const FrameContext& frame, GLenum sourceFactor) {
    setTextureUnits(true, false);
    // Additive: the destination is kept in full, and the source is scaled by sourceFactor. Glow
    // passes GL_ONE_MINUS_SRC_COLOR and ring blur passes GL_SRC_COLOR.
    glBlendFunc(sourceFactor, GL_ONE);
    glEnable(GL_BLEND);
    if (frame.captureTexture != nullptr) frame.captureTexture->bind();
}

// The ring blur's parameter indices, resolved at compile time and shared by ringBlurDrawn and
// drawRingBlurs.
constexpr OpParams RING_BLUR = opParams(CAMERA_OPS, CAM_RING_BLUR);

// Calls fn(op) for every enabled operation of `type` in the camera's list, in list order.
template <typename Fn>
void forEachEnabled(const CameraNode& camera, std::uint8_t type, Fn fn) {
    for (const Operation& op : camera.animOps)
        if (op.opType() == type && op.enabled()) fn(op);
}

}  // namespace

GlowCopy glowCopy(const GlowSettings& glow, int i, int screenW) {
    // Example: count 4, i 1, spread 10 on a 640-pixel-wide screen gives d 0.25, fade 0.75 and
    // reach 0.25 * 10 * 640 * 0.02 = 32 pixels. Copy 0 has reach 0 and the full colour.
    const float d = static_cast<float>(i) / static_cast<float>(glow.count);
    const float fade = 1.0f - d;
    return {d * glow.spread * static_cast<float>(screenW) * 0.02f,
            {glow.colour[0] * fade, glow.colour[1] * fade, glow.colour[2] * fade}};
}

ScreenOffset ringBlurOffset(float radius, int j, int n) {
    // The copies sit evenly around the circle. With n 4, copy 1 is at 90 degrees, about (0,
    // radius); the short pi keeps the cosine from being exactly 0.
    const float angle = degreesToRadians(static_cast<float>(j) / static_cast<float>(n) * 360.0f);
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

// Position and size arrive in percent and are divided by 100, so x 25 gives 0.25. Colour arrives
// in 255ths, so alpha 255 gives 1.
OverlayRect overlayFromOp(const Operation& op) {
    constexpr OpParams P = opParams(CAMERA_OPS, CAM_OVERLAY);
    auto p = [&op](int i) { return op.param(i); };
    // nearbyint rounds to nearest with ties to even; out-of-range values name no texture.
    return {truncToInt32(std::nearbyint(p(P["texture"]))),
            p(P["x"]) / 100.0f,
            p(P["y"]) / 100.0f,
            p(P["width"]) / 100.0f,
            p(P["height"]) / 100.0f,
            {p(P["red"]) / 255.0f, p(P["green"]) / 255.0f, p(P["blue"]) / 255.0f, p(P["alpha"]) / 255.0f}};
}

PixelRect subViewportRect(const ViewportSettings& viewport, int screenW, int screenH) {
    // Example: on a 640 x 480 screen fx is 6.4, so viewport x 10 and width 50 give x 64 and width
    // 320, each truncated toward zero.
    const float fx = static_cast<float>(screenW) / 100.0f;
    const float fy = static_cast<float>(screenH) / 100.0f;
    return {truncToInt32(fx * viewport.x), truncToInt32(fy * viewport.y), truncToInt32(fx * viewport.width),
            truncToInt32(fy * viewport.height)};
}

void drawOverlay(const FrameContext& frame, const OverlayRect& rect, const NodeRegistry& registry) {
    const auto* texture = static_cast<const TextureNode*>(registry.list(NodeCategory::Texture).get(rect.texture));
    // An index outside the texture list yields nullptr from get, and the overlay is skipped before
    // any GL state changes.
    if (texture == nullptr) return;
    setTextureUnits(true, false);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glColor4fv(rect.colour.data());
    texture->bind();
    const float w = static_cast<float>(frame.screenWidth);
    const float h = static_cast<float>(frame.screenHeight);
    // The rect's fractions scale by the screen size, so a rect of 0.5 x 0.5 at (0.25, 0.25) covers
    // the middle quarter.
    const float x0 = w * rect.x;
    const float y0 = h * rect.y;
    drawTexturedQuad(x0, y0, x0 + w * rect.width, y0 + h * rect.height);
}

bool glowDrawn(const CameraNode& camera) {
    // This test is stricter than drawGlow's own: it also requires count > 0. The negated "> 0"
    // tests reject NaN as well.
    return (camera.effectFlags & GLOW_ON) != 0 && camera.glow.spread > 0.0f && camera.glow.count > 0;
}

bool ringBlurDrawn(const Operation& op) {
    // The copy count is truncated, so 0.9 copies means none. NaN or out-of-range values give
    // INT32_MIN, which also means none.
    return op.opType() == CAM_RING_BLUR && op.enabled() && truncToInt32(op.param(RING_BLUR["copies"])) > 0;
}

namespace {

void drawGlow(const FrameContext& frame, const CameraNode& camera, const NodeRegistry&) {
    // With count 0 this still sets the additive blend and binds the capture, then draws no copy.
    if ((camera.effectFlags & GLOW_ON) == 0 || !(camera.glow.spread > 0.0f)) return;
    beginCaptureCopies(frame, GL_ONE_MINUS_SRC_COLOR);
    const float w = static_cast<float>(frame.screenWidth);
    const float h = static_cast<float>(frame.screenHeight);
    for (int i = 0; i < camera.glow.count; ++i) {
        const GlowCopy copy = glowCopy(camera.glow, i, frame.screenWidth);
        glColor3fv(copy.rgb.data());
        // Each copy grows by reach on every side, so later copies are larger and dimmer around the
        // same centre.
        drawTexturedQuad(-copy.reach, -copy.reach, w + copy.reach, h + copy.reach);
    }
}

void drawRingBlurs(const FrameContext& frame, const CameraNode& camera, const NodeRegistry&) {
    const float w = static_cast<float>(frame.screenWidth);
    const float h = static_cast<float>(frame.screenHeight);
    forEachEnabled(camera, CAM_RING_BLUR, [&](const Operation& op) {
        if (!ringBlurDrawn(op)) return;
        const std::int32_t n = truncToInt32(op.param(RING_BLUR["copies"]));
        const float radius = op.param(RING_BLUR["radius"]);
        // Blend and binding are set again for each drawn operation. The tint set next applies to
        // all of that operation's copies.
        beginCaptureCopies(frame, GL_SRC_COLOR);
        glColor3f(op.param(RING_BLUR["red"]) / 255.0f, op.param(RING_BLUR["green"]) / 255.0f,
                  op.param(RING_BLUR["blue"]) / 255.0f);
        // One unshifted copy comes first, then n shifted ones, so n 4 draws 5 quads.
        drawTexturedQuad(0.0f, 0.0f, w, h);
        for (std::int32_t j = 0; j < n; ++j) {
            const ScreenOffset o = ringBlurOffset(radius, j, n);
            drawTexturedQuad(o.dx, o.dy, w + o.dx, h + o.dy);
        }
    });
}

void drawOverlays(const FrameContext& frame, const CameraNode& camera, const NodeRegistry& registry) {
    // Overlays draw in list order, so a later one lands on top of an earlier one.
    forEachEnabled(camera, CAM_OVERLAY, [&](const Operation& op) { drawOverlay(frame, overlayFromOp(op), registry); });
}

void drawTexts(const FrameContext& frame, const CameraNode& camera, const NodeRegistry&) {
    const BitmapFont* overlayFont = frame.overlayFont;
    if (overlayFont == nullptr) return;
    const float fx = static_cast<float>(frame.screenWidth) / 100.0f;
    const float fy = static_cast<float>(frame.screenHeight) / 100.0f;
    forEachEnabled(camera, CAM_TEXT, [&](const Operation& op) {
        constexpr OpParams P = opParams(CAMERA_OPS, CAM_TEXT);
        // Text colours divide by 256, unlike the overlay's 255. A text with an empty name sets the
        // colour and prints nothing.
        glColor3f(op.param(P["red"]) / 256.0f, op.param(P["green"]) / 256.0f, op.param(P["blue"]) / 256.0f);
        if (!op.name.empty()) overlayFont->print(fx * op.param(P["x"]), fy * op.param(P["y"]), op.name.c_str());
    });
}

void drawFade(const FrameContext& frame, const CameraNode& camera, const NodeRegistry&) {
    // A fade alpha of 0, a negative alpha or NaN draws nothing.
    if (!(camera.fadeColour[3] > 0.0f)) return;
    // Both units are untextured, so the quad is the plain fade colour blended over everything
    // drawn before it.
    setTextureUnits(false, false);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glColor4fv(camera.fadeColour.data());
    drawScreenQuad(frame.screenWidth, frame.screenHeight);
}

// The frame's screen-space effects in drawing order. The ones before the first whole-window
// effect draw through the camera's sub-viewport, the rest through the whole window. A new
// effect is its draw function in this file and its row here.
struct ScreenEffect {
    const char* step;  // how a GL check names it
    void (*draw)(const FrameContext&, const CameraNode&, const NodeRegistry&);
    // The first row with this flag moves every later row to the window too, whatever their own
    // flags say.
    bool wholeWindow;
};

// clang-format off
constexpr ScreenEffect SCREEN_EFFECTS[] = {
    {"the glow pass",      drawGlow,      false},
    {"the ring blur pass", drawRingBlurs, false},
    {"the overlay pass",   drawOverlays,  true},
    {"the text pass",      drawTexts,     true},
    {"the fade pass",      drawFade,      true},
};
// clang-format on

}  // namespace

void drawScreenEffects(const FrameContext& frame, const CameraNode& camera, const NodeRegistry& registry) {
    beginScreenSpace(frame.screenWidth, frame.screenHeight);
    bool wholeWindow = false;
    for (const ScreenEffect& effect : SCREEN_EFFECTS) {
        // Rows before the first whole-window row draw through whatever viewport was current on
        // entry.
        if (effect.wholeWindow && !wholeWindow) {
            glViewport(0, 0, frame.screenWidth, frame.screenHeight);
            wholeWindow = true;
        }
        effect.draw(frame, camera, registry);
        checkGlAfter(effect.step);
    }
    // Pairs with beginScreenSpace above; every path through the loop reaches it.
    endScreenSpace();
    checkGlAfter("leaving screen space");
}

}  // namespace orvane
