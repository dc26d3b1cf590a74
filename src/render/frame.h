// The frame driver: once per main-loop turn, the clock's active camera sets the view and
// renders the frame, then the buffers are swapped.
#pragma once

#include "camera/camera_node.h"
#include "scene/clock_node.h"

namespace orvane {

extern CameraNode* currentCamera;  // the camera of the frame being drawn, or none

// Draws one frame through the camera the clock selects; without one the back buffer is
// swapped unchanged.
void drawFrame(NodeRegistry& registry, const ClockNode& clock);
// drawFrame in two halves: everything up to the swap (so the frame can be read back from the
// back buffer), then the flush and the swap.
void renderFrame(NodeRegistry& registry, const ClockNode& clock);
void presentFrame();

// The body of a frame for one camera, after its applyView: clears and fog, the 128 x 128
// capture pass, the background, the scene passes, then the screen-space effects.
void renderScene(const CameraNode& camera, const NodeRegistry& registry, const ClockNode& clock);

}  // namespace orvane
