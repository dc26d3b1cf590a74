#include "render/picture_deps.h"

#include <algorithm>
#include <cmath>

#include "camera/camera_ops.h"
#include "mesh/mesh_node.h"
#include "mesh/mesh_ops.h"
#include "render/screen_effects.h"
#include "scene/clock_node.h"
#include "scene/clock_ops.h"
#include "scene/param_range.h"

namespace orvane {
namespace {

constexpr OpParams MESH_TEXTURES_P = opParams(MESH_OPS, MESH_TEXTURES);
constexpr OpParams CLOCK_CAMERA_P = opParams(CLOCK_OPS, CLOCK_CAMERA);
constexpr OpParams CAM_CLEAR_P = opParams(CAMERA_OPS, CAM_CLEAR);

// The last enabled animated-list operation of `type`: the one whose values stay in force.
const Operation* lastEnabled(const PtrList<Operation>& ops, std::uint8_t type) {
    const Operation* found = nullptr;
    for (const Operation& op : ops)
        if (op.opType() == type && op.enabled()) found = &op;
    return found;
}

bool hasEnabled(const PtrList<Operation>& ops, std::uint8_t type) { return lastEnabled(ops, type) != nullptr; }

// A texture slot parameter may truncate to -2, the capture texture.
bool mayNameCapture(const Operation& op, int i) {
    const ValueRange r = paramRangeAlways(op, i);
    return r.lo <= -2.0f && r.hi > -3.0f;
}

bool meshMayShowCapture(const MeshNode& mesh) {
    const TextureNode* capture = sceneState.meshCaptureTexture;
    if (capture != nullptr && (mesh.textures[0] == capture || mesh.textures[1] == capture)) return true;
    for (const PtrList<Operation>* ops : {&mesh.animOps, &mesh.buildOps})
        for (const Operation& op : *ops)
            if (op.opType() == MESH_TEXTURES && op.enabled() &&
                (mayNameCapture(op, MESH_TEXTURES_P["base_texture"]) ||
                 mayNameCapture(op, MESH_TEXTURES_P["second_texture"])))
                return true;
    return false;
}

// The camera may draw a frame in [from, to] without clearing colour. Without a clear operation
// it always clears.
bool mayNotClear(const CameraNode& camera, float from, float to) {
    const Operation* op = lastEnabled(camera.animOps, CAM_CLEAR);
    return op != nullptr &&
           !(heldParamRange(*op, CAM_CLEAR_P["clear"], from, to, camera.startTime, camera.endTime).lo > 0.0f);
}

bool mayReadCapture(const CameraNode& camera) {
    return (camera.effectFlags & GLOW_ON) != 0 || hasEnabled(camera.animOps, CAM_GLOW) ||
           hasEnabled(camera.animOps, CAM_RING_BLUR);
}

// The times where what a frame may read can change, on the timeline [0, DEMO_END_TIME], sorted.
std::vector<float> cutTimes(const NodeRegistry& registry, const Operation* cameraChoice) {
    std::vector<float> cuts{0.0f, DEMO_END_TIME};
    const auto keyTimes = [&cuts](const Operation* op) {
        if (op != nullptr && op->animated())
            for (const OpKey& key : op->keys) cuts.push_back(key.time);
    };
    keyTimes(cameraChoice);
    for (const SceneNode& camera : registry.list(NodeCategory::Camera)) {
        cuts.push_back(camera.startTime);
        cuts.push_back(camera.endTime);
        keyTimes(lastEnabled(camera.animOps, CAM_CLEAR));
    }
    std::erase_if(cuts, [](float t) { return !(t >= 0.0f && t <= DEMO_END_TIME); });
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    return cuts;
}

// Joins a span to the last when no float time lies between them.
void addSpan(TimeSpans& spans, float start, float end) {
    if (!spans.empty() && std::nextafter(spans.back().end, DEMO_END_TIME + 1.0f) >= start)
        spans.back().end = end;
    else
        spans.push_back({start, end});
}

// What frames in [from, to] may read, from the cameras the clock may select there.
void judgeStretch(const NodeRegistry& registry, const Operation* cameraChoice, float from, float to,
                  PictureDeps& deps) {
    const PtrList<SceneNode>& cameras = registry.list(NodeCategory::Camera);
    const int count = cameras.count();
    const ValueRange choice =
        cameraChoice != nullptr ? paramRangeOver(*cameraChoice, CLOCK_CAMERA_P["camera"], from, to) : exactly(-1.0f);
    if (!(choice.lo > -1.0f && choice.hi < static_cast<float>(count))) addSpan(deps.noCamera, from, to);
    // The positions the values truncate to, within the list.
    const int first = choice.lo < 1.0f                         ? 0
                      : choice.lo >= static_cast<float>(count) ? count
                                                               : static_cast<int>(choice.lo);
    const int last = choice.hi >= static_cast<float>(count) ? count - 1
                     : choice.hi > -1.0f                    ? std::max(0, static_cast<int>(choice.hi))
                                                            : -1;
    bool uncleared = false, reader = false;
    for (int index = first; index <= last; ++index) {
        const auto& camera = static_cast<const CameraNode&>(*cameras.get(index));
        if (!mayNotClear(camera, from, to)) continue;
        uncleared = true;
        reader = reader || mayReadCapture(camera);
    }
    if (uncleared) addSpan(deps.uncleared, from, to);
    if (reader) addSpan(deps.unclearedReader, from, to);
}

bool within(const TimeSpans& spans, float t) {
    return std::any_of(spans.begin(), spans.end(), [t](const TimeSpan& s) { return s.start <= t && t <= s.end; });
}

}  // namespace

PictureDeps analysePictureDeps(const NodeRegistry& registry, const ClockNode& clock) {
    PictureDeps deps;
    for (const SceneNode& node : registry.list(NodeCategory::Mesh))
        if (meshMayShowCapture(static_cast<const MeshNode&>(node)))
            deps.captureMeshes.push_back({node.startTime, node.endTime});
    // The clock is evaluated at every frame, whatever its own lifetime.
    const Operation* cameraChoice = lastEnabled(clock.animOps, CLOCK_CAMERA);
    // Each cut time on its own (a key's time still takes the value before it, a node is live at
    // both ends), then the float times strictly between it and the next.
    const std::vector<float> cuts = cutTimes(registry, cameraChoice);
    for (std::size_t k = 0; k < cuts.size(); ++k) {
        judgeStretch(registry, cameraChoice, cuts[k], cuts[k], deps);
        if (k + 1 == cuts.size()) break;
        const float from = std::nextafter(cuts[k], cuts[k + 1]), to = std::nextafter(cuts[k + 1], cuts[k]);
        if (from <= to) judgeStretch(registry, cameraChoice, from, to, deps);
    }
    return deps;
}

bool captureMeshMayBeLiveFrom(const PictureDeps& deps, float t) {
    return std::any_of(deps.captureMeshes.begin(), deps.captureMeshes.end(),
                       [t](const TimeSpan& s) { return s.start <= s.end && t <= s.end; });
}

FrameNeeds neededBefore(const PictureDeps& deps, float t, FrameNeeds after) {
    if (!(t >= 0.0f && t <= DEMO_END_TIME)) return {PictureArea::whole, true};
    FrameNeeds before;
    if (within(deps.noCamera, t)) before = after;  // nothing drawn: the frame leaves what it found
    // With a camera, the capture pass is drawn whole when a later frame or the frame's own
    // picture (or its corner) reads its image; it reads the previous capture image through meshes
    // wearing it, and the previous picture's corner when the camera does not clear.
    const bool captureMesh = within(deps.captureMeshes, t);
    const bool uncleared = within(deps.uncleared, t);
    const bool picture = after.picture != PictureArea::none;
    before.capture = before.capture || ((after.capture || picture) && captureMesh);
    if (before.picture == PictureArea::none &&
        ((after.capture && uncleared) ||
         (picture && ((captureMesh && uncleared) || within(deps.unclearedReader, t)))))
        before.picture = PictureArea::captureCorner;
    return before;
}

bool cameraReadsCapture(const CameraNode& camera) {
    if (glowDrawn(camera)) return true;
    for (const Operation& op : camera.animOps)
        if (ringBlurDrawn(op)) return true;
    return false;
}

bool liveMeshShowsCapture(const NodeRegistry& registry, const ClockNode& clock) {
    const TextureNode* capture = sceneState.meshCaptureTexture;
    if (capture == nullptr) return false;
    for (const SceneNode& node : registry.list(NodeCategory::Mesh)) {
        const auto& mesh = static_cast<const MeshNode&>(node);
        if (clock.isLive(mesh) && (mesh.textures[0] == capture || mesh.textures[1] == capture)) return true;
    }
    return false;
}

}  // namespace orvane
