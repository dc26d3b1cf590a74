// Which earlier frames a frame's picture can depend on, worked out once from a built scene,
// stretch by stretch of the timeline.
//
// A frame leaves two things a later frame may read: its picture (the back buffer; of it, only
// the 128 x 128 corner a capture pass draws over) and its 128 x 128 capture image (the capture
// texture). A frame without a camera draws nothing, so it
// leaves both as the frame before it did. Otherwise its capture pass shows the previous capture
// image in every mesh wearing the capture texture, and starts from the previous picture when
// its camera does not clear colour; everything after the capture pass (glow, ring blurs, meshes
// wearing the capture texture in the main pass) reads the frame's own new image, and the main
// pass always clears. Everything else a frame draws comes from CPU state (the same however many
// frames were drawn) and GL state (which a frame drawn for its state alone sets all the same).
//
// The timeline is cut where what a frame may read can change (node starts and ends, the
// clock's and the cameras' key times); each cut time, and each stretch between two, is judged
// on every value the key-frames may give there. The answers are conservative: "no" is always
// true, "may" may be more than needed.
#pragma once

#include <vector>

#include "camera/camera_node.h"
#include "render/frame.h"
#include "scene/clock_node.h"

namespace orvane {

struct TimeSpan {
    float start = 0.0f;  // seconds, both ends included
    float end = 0.0f;
};
using TimeSpans = std::vector<TimeSpan>;

struct PictureDeps {
    TimeSpans captureMeshes;    // the live spans of every mesh that may wear the capture texture
    TimeSpans noCamera;         // the clock may select no camera
    TimeSpans uncleared;        // the camera the clock selects may not clear colour
    TimeSpans unclearedReader;  // ... and may glow or ring-blur with its capture image
    // Where every frame draws from the same values: no node starts or ends and no key-framed
    // value can change (particles may move: they never reach the capture image or the GL state
    // a frame leaves). A frame there that leaves its capture image and picture corner as it
    // found them leaves them so for the rest of the span, and frames drawn for their state alone
    // leave the same state (see SceneSession::advanceTo).
    TimeSpans still;
};

PictureDeps analysePictureDeps(const NodeRegistry& registry, const ClockNode& clock);

// t and u lie in the same span of deps.still.
bool sameStillSpan(const PictureDeps& deps, float t, float u);

// A mesh that may wear the capture texture is live at t or at a later time.
bool captureMeshMayBeLiveFrom(const PictureDeps& deps, float t);

// What a frame must leave right for the frames after it: its picture, its capture image.
struct FrameNeeds {
    PictureArea picture = PictureArea::none;
    bool capture = false;

    bool operator==(const FrameNeeds&) const = default;
};

// What the frame before the one at time t must leave, for the frame at t to leave `after`.
// A time off the timeline (the frame drawn after the clock stopped) asks for everything.
FrameNeeds neededBefore(const PictureDeps& deps, float t, FrameNeeds after);

// What reads this frame's capture image: the glow, a ring blur that draws copies, or a live
// mesh showing the capture texture (in the main pass).
bool cameraReadsCapture(const CameraNode& camera);
bool liveMeshShowsCapture(const NodeRegistry& registry, const ClockNode& clock);

}  // namespace orvane
