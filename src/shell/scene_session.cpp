#include "shell/scene_session.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/display.h"
#include "platform/resources.h"
#include "render/frame.h"
#include "render/frame_resources.h"
#include "scene/scene_loader.h"
#include "scene/scene_state.h"
#include "shell/build_pass.h"
#include "shell/graphics.h"
#include "shell/node_factory.h"

namespace orvane {

SceneContent embeddedContent() {
    auto get = [](int id) { return platform::findResource(id).value_or(std::span<const std::byte>{}); };
    return {get(platform::RESOURCE_SCENE_SCRIPT), get(platform::RESOURCE_ASSET_PACK), get(platform::RESOURCE_MUSIC)};
}

bool openRenderContext(int width, int height, std::string& error) {
    platform::preferOffscreenWithoutDisplay();
    screenWidth = width;
    screenHeight = height;
    if (!platform::openDemoWindow(width, height, false, error)) return false;
    if (initGraphics(error)) return true;
    closeRenderContext();
    return false;
}

void closeRenderContext() {
    shutdownGraphics();
    platform::closeDemoWindow();
}

SceneSession::SceneSession(const SceneContent& content)
    : registry(std::make_unique<NodeRegistry>()), clock(std::make_unique<ClockNode>()) {
    // Every session starts the scene state as the demo's start does, so two sessions in one
    // process (a reload) build and draw the same.
    sceneState.reset(registry.get(), content.pack, frameResources.captureTexture.get());
    // ... and the capture image, which a mesh wearing it on the first frame shows.
    clearCaptureImage();
    scan = loadScene(content.script, *registry, *clock, makeSceneNode);
    buildAll(*registry, scan.recordCount, [](int) {});
    clock->start();
    deps = analysePictureDeps(*registry, *clock);
}

SceneSession::~SceneSession() {
    sceneState.reset();  // nothing may name the registry that goes now
    clock.reset();       // as the demo's shutdown: the clock, then the registry
    registry.reset();
}

void SceneSession::render() {
    renderFrame(*registry, *clock);
    glFinish();
}

// ---- the fixed-step timeline ----

namespace {

// The clock's time after one more step of dt, as ClockNode::advance computes it (32-bit).
float nextStepTime(float time, float dt, long frame) { return frame < 0 ? time + 0.0f : time + dt; }

bool stopsClock(float time) { return !(time <= DEMO_END_TIME); }

}  // namespace

bool SceneSession::stepFrame(float dt) {
    advance(frame_ < 0 ? 0.0f : dt);
    ++frame_;
    return clock->running;
}

bool SceneSession::advanceTo(long target, float dt) {
    if (!clock->running || target <= frame_) return clock->running;
    // The times of the frames to come, up to the target or the step that stops the clock.
    std::vector<float> times;
    for (float t = clock->time; frame_ + static_cast<long>(times.size()) < target;) {
        t = nextStepTime(t, dt, frame_ + static_cast<long>(times.size()));
        times.push_back(t);
        if (stopsClock(t)) break;
    }
    // What each frame must leave for the frames after it, worked out from the last back: the
    // last one's picture, and its capture image while a later mesh may wear it (the next call
    // goes on from there). Frames nothing reads are drawn for their state alone.
    const auto last = times.size() - 1;
    std::vector<FrameNeeds> needs(times.size());
    needs[last] = {PictureArea::whole, captureMeshMayBeLiveFrom(deps, times[last] + dt)};
    for (std::size_t i = last; i > 0; --i) needs[i - 1] = neededBefore(deps, times[i], needs[i]);
    // A run: frames in one still span drawn with the same needs, short of a whole picture. Each
    // draws from the same values and GL state (every frame sets the same state over whatever it
    // found, and the first caches the projection), so from its second frame on it is one
    // function of the images the frame before left. A run that leaves no image for later needs
    // only its first two frames, for the state; in one that does, once a frame leaves the
    // images as it found them the rest would too. Either way the rest is only stepped. The
    // images are checked at the run's 2nd, 4th, 8th, ... frame, reading back around it.
    long runLength = 0;
    bool settled = false;
    for (std::size_t i = 0; i < needs.size(); ++i) {
        const FrameNeeds& need = needs[i];
        const bool inRun = i > 0 && need.picture != PictureArea::whole && need == needs[i - 1] &&
                           sameStillSpan(deps, times[i - 1], times[i]);
        runLength = inRun ? runLength + 1 : 1;
        if (!inRun) settled = false;
        const bool running = stepFrame(dt);
        if (settled && running) continue;
        const bool carries = need != FrameNeeds{};
        const bool check = carries && runLength >= 2 && (runLength & (runLength - 1)) == 0;
        std::vector<std::uint8_t> found;
        if (check) found = readCarriedImages();
        renderFrame(*registry, *clock, {need.picture, need.capture});
        ++framesDrawn_;
        if (check) settled = readCarriedImages() == found;
        if (!carries && runLength >= 2) settled = true;
        if (!running) break;
    }
    glFinish();
    return clock->running;
}

bool SceneSession::drawEveryFrameTo(long target, float dt) {
    while (clock->running && frame_ < target) {
        stepFrame(dt);
        render();
    }
    return clock->running;
}

float frameTime(long frame, float dt) {
    float t = 0.0f;
    for (long k = 0; k <= frame; ++k) t = nextStepTime(t, dt, k - 1);
    return t;
}

FrameRange framesInRange(double from, double to, int fps) {
    constexpr double SPARE = 1e-6;  // of a frame
    if (!(fps > 0) || !(from >= 0.0) || !(to > from)) return {};
    const double firstFrame = std::ceil(from * fps - SPARE);
    const double endFrame = std::ceil(std::min(to, static_cast<double>(DEMO_END_TIME)) * fps - SPARE);
    if (!(endFrame > firstFrame)) return {};
    // The clock's own 32-bit sum may pass the end a little before frame end / fps does.
    const float dt = 1.0f / static_cast<float>(fps);
    long end = static_cast<long>(endFrame);
    while (end > 0 && stopsClock(frameTime(end - 1, dt))) --end;
    const auto first = static_cast<long>(firstFrame);
    return end > first ? FrameRange{first, end - first} : FrameRange{};
}

}  // namespace orvane
