// The scene session's fast-forward against its plain reference: advanceTo, which draws whole
// only the frames a picture reads, leaves byte for byte the picture of drawEveryFrameTo, which
// draws every frame with every pass, for each test scene and the demo's own content at several
// times, in one jump and in several.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "orvane_tool/scene/scene_content.h"
#include "shell/scene_session.h"
#include "system/gl_suite.h"

namespace orvane {
namespace {

constexpr int W = 640;
constexpr int H = 480;

std::vector<std::uint8_t> readPicture() {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(W) * H * 4);
    glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

// A scene's files by test-scene name; "" for the demo's content linked into this test.
struct Content {
    tool::LoadedContent files;
    SceneContent view;
};

void load(const std::string& scene, Content& content) {
    if (scene.empty()) {
        content.view = embeddedContent();
        return;
    }
    std::string errorPath, error;
    const std::string path = std::string(ORVANE_TEST_SCENE_DIR) + "/" + scene + ".bin";
    ASSERT_TRUE(tool::loadSceneFiles(path, "", "", content.files, errorPath, error)) << errorPath << ": " << error;
    content.view = content.files.view();
}

// The pictures at each of `frames` (rising), reached by the fast-forward or by the reference.
std::vector<std::vector<std::uint8_t>> pictures(const SceneContent& content, const std::vector<long>& frames, float dt,
                                                bool fast) {
    std::vector<std::vector<std::uint8_t>> result;
    SceneSession session(content);
    for (const long frame : frames) {
        if (fast)
            session.advanceTo(frame, dt);
        else
            session.drawEveryFrameTo(frame, dt);
        EXPECT_EQ(session.frame(), frame);
        result.push_back(readPicture());
    }
    return result;
}

class FastForward : public test::GlSuite {
protected:
    // Each target in its own session (one jump from the start), then all in one session.
    static void expectSamePictures(const std::string& scene, const std::vector<long>& frames, float dt) {
        Content content;
        load(scene, content);
        for (const long frame : frames) {
            const auto fast = pictures(content.view, {frame}, dt, true);
            const auto slow = pictures(content.view, {frame}, dt, false);
            EXPECT_TRUE(fast[0] == slow[0]) << (scene.empty() ? "demo" : scene) << " frame " << frame << " dt " << dt;
        }
        const auto fast = pictures(content.view, frames, dt, true);
        const auto slow = pictures(content.view, frames, dt, false);
        for (std::size_t i = 0; i < frames.size(); ++i)
            EXPECT_TRUE(fast[i] == slow[i])
                << (scene.empty() ? "demo" : scene) << " frame " << frames[i] << " in one session";
    }
};

TEST_F(FastForward, EveryTestSceneAndTheDemoMatchTheReference) {
    for (const char* scene : {"blend_order", "capture_mesh", "fog", "frame_effects", "lit_sphere", "lit_sphere_shader",
                              "particles", "short_timeline", ""})
        expectSamePictures(scene, {0, 5, 25, 62}, 0.1f);
}

// A short scene, past its end: the clock keeps selecting a camera whose life is over.
TEST_F(FastForward, AShortSceneAfterItsCamerasEnd) { expectSamePictures("short_timeline", {118, 122, 579}, 0.25f); }

// The demo across its cuts (cameras live only in their own scenes) and into, through and out of
// its mirror wall (95.95 to 111.15 s), where every frame reads the one before.
TEST_F(FastForward, TheDemoAcrossItsCutsAndItsMirrorWall) { expectSamePictures("", {170, 580, 962, 1000, 1120}, 0.1f); }

// Jumps into, out of and across the stretches where each frame reads the one before:
// capture-texture frames from 2 to 4 s and an uncleared camera from 6 s (capture_window); frames
// without a camera from 0.95 to 1.25 s, then a capture-texture sphere whose first frame shows
// the image of the last frame with a camera, and an uncleared camera that glows from 4 to 6 s
// (camera_gap); a capture sphere that draws nothing for a frame (mirror_reset).
TEST_F(FastForward, FramesThatReadEarlierFramesForAWhile) {
    expectSamePictures("capture_window", {15, 20, 30, 39, 41, 45, 58, 61, 70}, 0.1f);
    expectSamePictures("capture_window", {100, 210, 300, 420}, 1.0f / 60.0f);
    expectSamePictures("camera_gap", {9, 11, 13, 16, 31, 41, 45, 61, 75}, 0.1f);
    expectSamePictures("camera_gap", {75, 80, 200, 250, 330}, 1.0f / 60.0f);
    // a capture sphere culled whole for one frame just after 2 s, so the chain starts again
    expectSamePictures("mirror_reset", {119, 121, 122, 130, 300}, 1.0f / 60.0f);
}

// The clock stops on the step past the end: both stop there, on the same picture.
TEST_F(FastForward, StopsWhereTheTimelineEnds) {
    Content content;
    load("particles", content);
    SceneSession fast(content.view);
    EXPECT_FALSE(fast.advanceTo(2000, 0.1f));
    const auto fastPicture = readPicture();
    const long stoppedAt = fast.frame();
    SceneSession slow(content.view);
    EXPECT_FALSE(slow.drawEveryFrameTo(2000, 0.1f));
    EXPECT_EQ(slow.frame(), stoppedAt);
    EXPECT_TRUE(readPicture() == fastPicture);
    EXPECT_GT(stoppedAt, 1440);
    EXPECT_LT(stoppedAt, 1460);
}

// What the session works out from each scene's operations: what the frame before a frame at
// time t must leave right for that frame to leave its picture (or only its capture image).
TEST_F(FastForward, ScenesSayWhatEachFrameReadsOfTheOneBefore) {
    struct Case {
        const char* scene;
        float t;
        FrameNeeds after;
        FrameNeeds before;
    };
    constexpr auto none = PictureArea::none, whole = PictureArea::whole, corner = PictureArea::captureCorner;
    constexpr FrameNeeds nothing{none, false}, picture{whole, false}, capture{none, true}, both{whole, true};
    // A capture pass that does not clear reads only the 128 x 128 corner of the picture before.
    constexpr FrameNeeds cornerOnly{corner, false}, cornerAndCapture{corner, true};
    const Case cases[] = {
        // camera 1 (may be chosen all along: two keys interpolate) does not clear; the capture
        // sphere from 2 to 4 s reads the previous capture image, and without a clear its picture
        {"capture_window", 1.0f, picture, nothing},
        {"capture_window", 3.0f, picture, cornerAndCapture},
        {"capture_window", 3.0f, capture, cornerAndCapture},
        {"capture_window", 10.0f, picture, nothing},
        {"capture_window", 10.0f, capture, cornerOnly},  // a capture pass that does not clear
        {"capture_mesh", 100.0f, picture, capture},   // every frame wears the last capture image
        {"camera_gap", 1.1f, picture, picture},       // no camera: what the frame found stays
        {"camera_gap", 1.1f, capture, capture},
        {"camera_gap", 2.0f, picture, capture},
        {"camera_gap", 5.0f, picture, cornerOnly},  // no clear, and the glow shows the capture pass
        {"camera_gap", 5.0f, capture, cornerOnly},
        {"camera_gap", 5.0f, cornerOnly, cornerOnly},
        {"camera_gap", 1.1f, cornerOnly, cornerOnly},
        {"camera_gap", 10.0f, picture, nothing},
        {"mirror_reset", 1.9f, picture, capture},  // the sphere shows the image before ...
        {"mirror_reset", 2.01f, picture, nothing},  // ... but not while it draws no triangle
        {"mirror_reset", 2.01f, capture, nothing},
        {"frame_effects", 2.5f, picture, nothing},  // glow and ring blur, but every camera clears
        {"particles", 2.0f, picture, nothing},
        // past 30 s the clock keeps a camera that is no longer live, whose clear stays on
        {"short_timeline", 20.0f, picture, nothing},
        {"short_timeline", 100.0f, picture, nothing},
        {"", 50.0f, picture, nothing},   // the demo: cut on steps to cameras live in their scene ...
        {"", 100.0f, picture, capture},  // ... and its mirror wall, which starts over on every bar
        {"", 99.76f, picture, nothing},
        {"", 100.0f, nothing, nothing},
        {"", 145.1f, picture, both},  // the frame drawn after the clock stopped
    };
    for (const Case& c : cases) {
        Content content;
        load(c.scene, content);
        SceneSession session(content.view);
        const FrameNeeds before = neededBefore(session.deps, c.t, c.after);
        EXPECT_EQ(before.picture, c.before.picture) << c.scene << " at " << c.t;
        EXPECT_EQ(before.capture, c.before.capture) << c.scene << " at " << c.t;
    }
}

// Where every frame draws from the same values: no node starts or ends, no key-framed value
// can change.
TEST_F(FastForward, ScenesSayWhereFramesAreAlike) {
    struct Case {
        const char* scene;
        float t, u;
        bool alike;
    };
    const Case cases[] = {
        {"capture_mesh", 0.1f, 144.9f, true},  // nothing moves between the nodes' start and end
        {"capture_mesh", 0.0f, 0.1f, false},   // the start itself is not
        {"capture_mesh", 144.9f, 145.0f, false},
        {"capture_window", 2.5f, 3.5f, false},  // its capture sphere lives from 2 to 4 s
        {"camera_gap", 100.0f, 100.5f, false},  // particles move, but the sphere's spline has not settled
        {"short_timeline", 100.0f, 101.0f, true},  // past every node's end and the clock's last key
        {"short_timeline", 10.0f, 10.5f, false},   // the ball and the side camera move
    };
    for (const Case& c : cases) {
        Content content;
        load(c.scene, content);
        SceneSession session(content.view);
        EXPECT_EQ(sameStillSpan(session.deps, c.t, c.u), c.alike) << c.scene << " at " << c.t << " and " << c.u;
    }
}

// Where nothing changes, frames are stepped rather than drawn once they would leave what the
// frame before left, with the same pictures as drawing them all: in fog, frames drawn for
// their state alone (two are drawn, for the state); in capture_mesh, whose capture sphere shows
// the frame before's image from 0 s to the end, once that image settles (some dozens of frames).
TEST_F(FastForward, FramesThatWouldLeaveWhatTheyFoundAreOnlyStepped) {
    const std::pair<const char*, long> cases[] = {{"fog", 10}, {"capture_mesh", 200}};
    for (const auto& [scene, mostDrawn] : cases) {
        expectSamePictures(scene, {300, 1449}, 0.1f);
        Content content;
        load(scene, content);
        SceneSession session(content.view);
        session.advanceTo(1449, 0.1f);
        EXPECT_LT(session.framesDrawn(), mostDrawn) << scene;
    }
}

TEST(FixedStepTimeline, FrameTimesSumStepByStep) {
    EXPECT_EQ(frameTime(0, 0.1f), 0.0f);
    float t = 0.0f;
    for (int k = 0; k < 300; ++k) t = t + 0.1f;
    EXPECT_EQ(frameTime(300, 0.1f), t);
}

// One rule says which frames a capture range holds, for its check and its frames alike. At 60
// fps the clock's 32-bit sum of sixty steps is just under 1 s, so a search by clock time put
// 1 s on frame 61 while the check counted frame 60: --from 1 --to 1.01 passed the check and
// rendered nothing.
TEST(FixedStepTimeline, ARangeHoldsTheFramesWhoseTimesFallInIt) {
    struct Case {
        double from, to;
        int fps;
        long first, count;
    };
    const Case cases[] = {
        {0, 145, 60, 0, 8700},    // the whole timeline
        {1, 1.01, 60, 60, 1},     // frame 60 is 1 s, whatever the clock's sum says
        {1, 3, 10, 10, 20},       // up to, not including, --to
        {0.7, 0.8, 10, 7, 1},     // decimals land on their frame
        {10.1, 11, 2, 21, 1},     // the first frame at or after --from
        {1.001, 1.01, 60, 0, 0},  // between two frames: none
        {2, 1, 60, 0, 0},         // backwards
        {144.99, 146, 60, 0, 0},  // past the end: the last frame, 8699, is before 144.99
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        const FrameRange range = framesInRange(c.from, c.to, c.fps);
        EXPECT_EQ(range.count, c.count);
        if (c.count > 0) {
            EXPECT_EQ(range.first, c.first);
        }
    }
}

}  // namespace
}  // namespace orvane
