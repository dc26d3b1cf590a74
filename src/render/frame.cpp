// The frame, pass by pass. What exists so far: camera choice, the clears and the swap; the
// view, fog, capture pass, lights, meshes, particles and screen-space effects join as their
// subsystems land.
#include "render/frame.h"

#include <GL/gl.h>

#include "platform/display.h"
#include "platform/gl_context.h"

namespace orvane {

CameraNode* currentCamera = nullptr;

void renderScene(CameraNode& camera) {
    // --- Clear: the camera's colour (or its fog colour), or only depth when it clears nothing.
    if (camera.frameClear.enabled) {
        const Rgba& c = camera.frameClear.useFogColour ? camera.fog.colour : camera.frameClear.colour;
        glClearColor(c[0], c[1], c[2], 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    // --- Main clear, always, with the clear colour now in force.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(0, 0, screenWidth, screenHeight);
}

void drawFrame(NodeRegistry& registry, const ClockNode& clock) {
    renderFrame(registry, clock);
    presentFrame();
}

void renderFrame(NodeRegistry& registry, const ClockNode& clock) {
    glViewport(0, 0, screenWidth, screenHeight);
    glColor3f(1.0f, 1.0f, 1.0f);
    currentCamera = nullptr;
    if (clock.cameraIndex != -1)
        currentCamera = static_cast<CameraNode*>(registry.list(NodeCategory::Camera).get(clock.cameraIndex));
    if (currentCamera != nullptr) {
        renderScene(*currentCamera);
        glColor3f(1.0f, 1.0f, 1.0f);
    }
}

void presentFrame() {
    glFlush();
    platform::swapBuffers();
}

}  // namespace orvane
