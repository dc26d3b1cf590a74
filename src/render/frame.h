// The frame driver: once per main-loop turn, the clock's active camera sets the view and
// renders the frame, then the buffers are swapped.
#pragma once

#include <cstdint>
#include <vector>

#include "camera/camera_node.h"
#include "render/frame_context.h"
#include "scene/clock_node.h"

namespace orvane {

// How much of a frame to draw. A part drawn without its pixels makes every GL state change and
// CPU step a full one makes, with the rasteriser discarding and meshes and particles sending
// no geometry: what fast-forwarding needs of the frames nobody sees (the next frame drawn
// starts from exactly the state it would have).
// How much of the picture a frame must leave right. A later frame reads an earlier picture only
// through a capture pass that does not clear, which draws over the 128 x 128 lower-left corner
// (the main pass always clears), so a frame drawn for that alone is scissored to the corner:
// the rasteriser then touches a sixteenth of a 640 x 480 window, and the corner's pixels are
// those of the whole frame (the scissor only drops fragments outside it).
enum class PictureArea : std::uint8_t { none, captureCorner, whole };

struct FrameOptions {
    PictureArea picture = PictureArea::whole;  // the picture: everything after the capture pass
    // The 128 x 128 capture image, for a later frame's meshes wearing the capture texture. The
    // capture pass is drawn whole for it, or when the picture drawn reads the image (glow, ring
    // blur, a live mesh wearing it); otherwise it runs for its state alone, since the main pass
    // clears what it draws.
    bool captureKept = true;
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
// What a frame leaves that a later one can read, read back (RGBA bytes, rows from the bottom):
// the capture image, then the picture's 128 x 128 lower-left corner. Waits for the drawing.
std::vector<std::uint8_t> readCarriedImages();

// Whether the frame now drawn needs its capture image (see FrameOptions).
bool captureImageRead(const CameraNode& camera, const NodeRegistry& registry, const ClockNode& clock,
                      const FrameOptions& options);

}  // namespace orvane
