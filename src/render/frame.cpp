// The frame, pass by pass. The order of GL state changes is what every frame looks like:
// several passes rely on state an earlier one left (the capture pass's lights, the alpha
// function the materials set, the projection the previous frame's endScreenSpace loaded).
// render/gl_state.md lists what each pass sets and inherits; keep it in step with this file.
#include "render/frame.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>

#include "gl/gl_context.h"
#include "gl/screen_space.h"
#include "platform/display.h"
#include "render/frame_resources.h"
#include "render/gl_check.h"
#include "render/light_pass.h"
#include "render/mesh_pass.h"
#include "render/particle_pass.h"
#include "render/picture_deps.h"
#include "render/screen_effects.h"
#include "shading/light_node.h"

namespace orvane {
namespace {

void applyClear(const CameraNode& camera) {
    if (camera.frameClear.enabled) {
        const Rgba& c = camera.frameClear.useFogColour ? camera.fog.colour : camera.frameClear.colour;
        glClearColor(c[0], c[1], c[2], 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);  // the clear colour stays what it was
    }
}

// Fog stays as set for the rest of the frame, screen-space passes included.
void applyFog(const FogSettings& fog) {
    if (fog.mode == FOG_MODE_OFF) {
        glDisable(GL_FOG);
        return;
    }
    glFogfv(GL_FOG_COLOR, fog.colour.data());
    glFogi(GL_FOG_MODE, fog.mode);
    glFogf(GL_FOG_DENSITY, fog.density);
    glFogf(GL_FOG_START, fog.start);
    glFogf(GL_FOG_END, fog.end);
    glEnable(GL_FOG);
}

// The background is a screen rectangle, so it is drawn in screen space: before the scene, with
// depth test and lighting off, and the camera's projection, view and the enable, blend, colour
// and texture state restored afterwards so the scene passes see exactly what they would without
// it. (Drawn under the 3D projection, as the frame's step order would literally have it, a
// rectangle in pixel units would land far off screen.)
void drawBackground(const FrameContext& frame, const OverlayRect& background, const NodeRegistry& registry) {
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    beginScreenSpace(frame.screenWidth, frame.screenHeight);
    drawOverlay(frame, background, registry);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
}

// Draws nothing while alive, but lets every state change through: the rasteriser discards
// (clears and fragments) and meshes and particles send no geometry. Nesting keeps the outer setting.
class StateOnly {
public:
    explicit StateOnly(bool on) : on_(on && geometryDrawsOn) {
        if (!on_) return;
        glEnable(GL_RASTERIZER_DISCARD);
        geometryDrawsOn = false;
    }
    ~StateOnly() {
        if (!on_) return;
        glDisable(GL_RASTERIZER_DISCARD);
        geometryDrawsOn = true;
    }
    StateOnly(const StateOnly&) = delete;
    StateOnly& operator=(const StateOnly&) = delete;

private:
    bool on_;
};

}  // namespace

bool captureImageRead(const CameraNode& camera, const NodeRegistry& registry, const ClockNode& clock,
                      const FrameOptions& options) {
    return options.captureKept ||
           (options.picture != PictureArea::none && (cameraReadsCapture(camera) || liveMeshShowsCapture(registry, clock)));
}

void renderScene(const FrameContext& frame, const NodeRegistry& registry, const ClockNode& clock,
                 const FrameOptions& options) {
    const CameraNode& camera = *frame.currentCamera;
    // Capture pass: the camera's view squeezed into 128 x 128, copied into captureTexture for the
    // glow, the ring blurs and meshes that show it (this frame's image in the main pass, the
    // previous frame's in this pass). When nothing reads the image, the pass (and the clear
    // before it, whose pixels only it sees) runs for its state alone: the main pass and the
    // background inherit the cull, alpha-test, blend and texture state its meshes leave.
    const bool captureRead = captureImageRead(camera, registry, clock, options);
    {
        const StateOnly stateOnly(!captureRead);
        applyClear(camera);
        applyFog(camera.fog);
        checkGlAfter("the clear and fog pass");

        glPushMatrix();
        glViewport(0, 0, CAPTURE_TEXTURE_SIZE, CAPTURE_TEXTURE_SIZE);
        lightPass(registry, clock);
        meshPass(frame, registry, clock);
        if (frame.captureTexture != nullptr) {
            if (captureRead)
                captureFrame(*frame.captureTexture);
            else
                frame.captureTexture->bind();  // the binding the copy leaves, without the copy
        }
        glPopMatrix();
        checkGlAfter("the capture pass");
    }

    const StateOnly stateOnly(options.picture == PictureArea::none);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);  // always, with the clear colour in force
    glViewport(0, 0, frame.screenWidth, frame.screenHeight);
    if (camera.background.texture != -1) drawBackground(frame, camera.background, registry);
    if (camera.viewport.enabled) {
        const PixelRect v = subViewportRect(camera.viewport, frame.screenWidth, frame.screenHeight);
        glViewport(v.x, v.y, v.width, v.height);
    }
    checkGlAfter("the background pass");

    lightPass(registry, clock);
    checkGlAfter("the light pass");
    meshPass(frame, registry, clock);
    checkGlAfter("the mesh pass");
    particlePass(registry, clock);
    checkGlAfter("the particle pass");
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);

    // Every effect draws in screen space, opened once and closed after the last; the glow and
    // the ring blurs still draw through the sub-viewport, the rest through the whole window.
    drawScreenEffects(frame, camera, registry);
}

void drawFrame(NodeRegistry& registry, const ClockNode& clock) {
    renderFrame(registry, clock);
    presentFrame();
}

void renderFrame(NodeRegistry& registry, const ClockNode& clock, const FrameOptions& options) {
    // An error raised before the frame is the caller's, not its first pass's.
    setAsideGlErrorsBefore("the caller's GL work before the frame");
    glViewport(0, 0, screenWidth, screenHeight);
    glColor3f(1.0f, 1.0f, 1.0f);
    FrameContext frame{screenWidth,
                       screenHeight,
                       nullptr,
                       frameResources.captureTexture.get(),
                       frameResources.overlayFont.get(),
                       &frameResources.meshLists};
    if (clock.cameraIndex != -1)
        frame.currentCamera = static_cast<CameraNode*>(registry.list(NodeCategory::Camera).get(clock.cameraIndex));
    if (frame.currentCamera != nullptr) {
        // Short of the whole picture only the corner the capture pass copies can be read: the
        // clears and every pass outside it are skipped (see PictureArea).
        const bool cornerOnly = options.picture != PictureArea::whole;
        if (cornerOnly) {
            glScissor(0, 0, CAPTURE_TEXTURE_SIZE, CAPTURE_TEXTURE_SIZE);
            glEnable(GL_SCISSOR_TEST);
        }
        frame.currentCamera->applyView();
        renderScene(frame, registry, clock, options);
        glColor3f(1.0f, 1.0f, 1.0f);
        if (cornerOnly) glDisable(GL_SCISSOR_TEST);
    }
    checkGlAfter("the frame");
}

std::vector<std::uint8_t> readCarriedImages() {
    constexpr std::size_t imageBytes = std::size_t{CAPTURE_TEXTURE_SIZE} * CAPTURE_TEXTURE_SIZE * 4;
    std::vector<std::uint8_t> bytes(2 * imageBytes);
    if (frameResources.captureTexture != nullptr) {
        GLint bound = 0;  // on the active unit, which the frame's state leaves as it is
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        frameResources.captureTexture->bind();
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    }
    glReadPixels(0, 0, CAPTURE_TEXTURE_SIZE, CAPTURE_TEXTURE_SIZE, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data() + imageBytes);
    return bytes;
}

void presentFrame() {
    glFlush();
    platform::swapBuffers();
}

}  // namespace orvane
