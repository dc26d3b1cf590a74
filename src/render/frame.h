// The frame driver: once per main-loop turn, the clock's active camera sets the view and
// renders the frame, then the buffers are swapped.
#pragma once

#include <limits>

#include "camera/camera_node.h"
#include "render/frame_context.h"
#include "render/picture_deps.h"
#include "scene/clock_node.h"

namespace orvane {

// How much of a frame to draw. A frame drawn without its picture makes every GL state change
// and CPU step a full one makes, with the rasteriser discarding and meshes sending no
// triangles: what fast-forwarding needs of the frames nobody sees (the next frame drawn starts
// from exactly the state it would have).
struct FrameOptions {
    bool picture = true;
    // With the scene's dependencies, the capture pass runs for its state alone when nothing
    // reads its image: not this frame (glow, ring blur, a live mesh showing it) and not the
    // frame at nextTime (a mesh showing it there draws this frame's image in its capture
    // pass). A NaN nextTime stands for any later time. Without them the pass always runs.
    const PictureDeps* deps = nullptr;
    float nextTime = std::numeric_limits<float>::quiet_NaN();
};

// Draws one frame through the camera the clock selects, with the frame resources
// (render/frame_resources.h); without a camera the back buffer is swapped unchanged.
void drawFrame(NodeRegistry& registry, const ClockNode& clock);
// drawFrame in two halves: everything up to the swap (so the frame can be read back from the
// back buffer), then the flush and the swap.
void renderFrame(NodeRegistry& registry, const ClockNode& clock, const FrameOptions& options = {});
void presentFrame();

// The body of a frame for its camera (frame.currentCamera, not none), after the camera's
// applyView: clears and fog, the 128 x 128 capture pass, the background, the scene passes,
// then the screen-space effects. The GL state each pass sets and inherits: render/gl_state.md.
void renderScene(const FrameContext& frame, const NodeRegistry& registry, const ClockNode& clock,
                 const FrameOptions& options = {});
// Whether the frame now drawn needs its capture image (see FrameOptions).
bool captureImageRead(const CameraNode& camera, const NodeRegistry& registry, const ClockNode& clock,
                      const FrameOptions& options);

}  // namespace orvane
