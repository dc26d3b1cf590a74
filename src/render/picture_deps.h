// Which earlier frames a frame's picture can depend on, worked out once from a built scene.
//
// A frame reads pixels of the frame before it in three ways only: a mesh showing the capture
// texture draws the previous frame's capture image in this frame's capture pass; a frame
// without a camera leaves the previous picture in the back buffer; and a capture pass of a
// camera that does not clear starts from the previous picture. Everything else a frame draws
// comes from CPU state (the same however many frames were drawn) and GL state (which a frame
// drawn for its state alone sets all the same). The answers are conservative: a parameter is
// taken to reach every value its key-frame curve may take, so "no" is always true, "may" may
// be more than needed.
#pragma once

#include <vector>

#include "camera/camera_node.h"
#include "scene/clock_node.h"

namespace orvane {

struct LiveSpan {
    float start = 0.0f;  // seconds, both ends live
    float end = 0.0f;
};

struct PictureDeps {
    std::vector<LiveSpan> captureMeshes;  // the live spans of every mesh that may show the capture texture
    bool everyFrame = false;              // a frame may lack a camera, or glow or ring-blur a capture it did not clear
    bool mayNotClear = false;             // some camera may draw a frame without clearing colour
};

PictureDeps analysePictureDeps(const NodeRegistry& registry, const ClockNode& clock);

// A mesh that may show the capture texture is live at t.
bool captureMeshMayBeLive(const PictureDeps& deps, float t);
// Such a mesh is live at t or at any later time.
bool captureMeshMayBeLiveFrom(const PictureDeps& deps, float t);
// The frame at time t, followed by one at tNext, may read pixels the frame before it drew:
// besides the cases above, a capture pass it runs for a mesh showing the image at tNext starts
// from the previous picture when its camera does not clear.
inline bool readsPreviousFrame(const PictureDeps& deps, float t, float tNext) {
    return deps.everyFrame || captureMeshMayBeLive(deps, t) || (deps.mayNotClear && captureMeshMayBeLive(deps, tNext));
}

// What reads this frame's capture image: the glow, a ring blur that draws copies, or a live
// mesh showing the capture texture (in the main pass).
bool cameraReadsCapture(const CameraNode& camera);
bool liveMeshShowsCapture(const NodeRegistry& registry, const ClockNode& clock);

}  // namespace orvane
