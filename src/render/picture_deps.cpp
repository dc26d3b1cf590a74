#include "render/picture_deps.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
constexpr OpParams MESH_RENDER_STATE_P = opParams(MESH_OPS, MESH_RENDER_STATE);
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

// The mesh surely draws no triangle in [from, to] of its life: its own geometry's cull mode is
// outside 0..3 there (as CULL_ALL), and it has no 3D text and instances nothing (both draw
// whatever the cull mode).
bool culledWhole(const MeshNode& mesh, float from, float to) {
    for (const PtrList<Operation>* ops : {&mesh.animOps, &mesh.buildOps})
        for (const Operation& op : *ops)
            if (op.enabled() && (op.opType() == MESH_INSTANCE || op.opType() == MESH_TEXT)) return false;
    const Operation* state = lastEnabled(mesh.animOps, MESH_RENDER_STATE);
    if (state == nullptr) return false;
    const ValueRange r =
        heldParamRange(*state, MESH_RENDER_STATE_P["cull_mode"], from, to, mesh.startTime, mesh.endTime);
    return r.lo >= static_cast<float>(CULL_ALL) || r.hi <= -1.0f;
}

// The spans of a mesh's life where it may show the capture texture: all of it but the times
// its key-frames surely cull it whole (a mirror reset for a frame, say).
void addCaptureSpans(const MeshNode& mesh, TimeSpans& spans) {
    const Operation* state = lastEnabled(mesh.animOps, MESH_RENDER_STATE);
    std::vector<float> cuts{mesh.startTime, mesh.endTime};
    if (state != nullptr && state->animated())
        for (const OpKey& key : state->keys)
            if (key.time > mesh.startTime && key.time < mesh.endTime) cuts.push_back(key.time);
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    const auto judge = [&](float from, float to) {
        if (!culledWhole(mesh, from, to)) addSpan(spans, from, to);
    };
    for (std::size_t k = 0; k < cuts.size(); ++k) {
        judge(cuts[k], cuts[k]);
        if (k + 1 == cuts.size()) break;
        const float from = std::nextafter(cuts[k], cuts[k + 1]), to = std::nextafter(cuts[k + 1], cuts[k]);
        if (from <= to) judge(from, to);
    }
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

// ---- the still spans ----

// Above this many keys an operation counts as changing all through its node's life: the test
// of each piece between keys walks every key, and the analysis must stay a small part of a
// render.
constexpr int STILL_KEY_LIMIT = 64;

// The closed times where a node's values may change: its start and end, its keys' times, and
// every piece between two key times (clipped to its life: it is evaluated only while live)
// where some parameter may take more than one value.
void addChangingTimes(const SceneNode& node, float start, float end, TimeSpans& changing) {
    changing.push_back({start, start});
    changing.push_back({end, end});
    for (const Operation& op : node.animOps) {
        if (!op.animated() || op.keys.count() == 0) continue;
        if (op.keys.count() > STILL_KEY_LIMIT) {
            changing.push_back({start, end});
            continue;
        }
        std::vector<float> times;
        for (const OpKey& key : op.keys) times.push_back(key.time);
        std::sort(times.begin(), times.end());
        times.erase(std::unique(times.begin(), times.end()), times.end());
        for (const float t : times) changing.push_back({t, t});
        // Before the first key the first key's values hold; past the last key, whatever the last
        // evaluation left (no later one writes): only the pieces between keys can change.
        for (std::size_t k = 0; k + 1 < times.size(); ++k) {
            // The float times strictly between the two key times, within the node's life.
            const float from = std::nextafter(std::max(times[k], start), end);
            const float to = std::nextafter(std::min(times[k + 1], end), start);
            if (!(from <= to)) continue;
            bool held = true;
            for (int i = 0; i < OP_PARAM_COUNT && held; ++i) {
                const ValueRange r = paramRangeOver(op, i, from, to);
                held = r.lo == r.hi;
            }
            if (!held) changing.push_back({from, to});
        }
    }
}

TimeSpans stillSpans(const NodeRegistry& registry, const ClockNode& clock) {
    TimeSpans changing;
    constexpr float inf = std::numeric_limits<float>::infinity();
    addChangingTimes(clock, -inf, inf, changing);  // evaluated at every frame, whatever its own lifetime
    for (int c = 0; c < NODE_CATEGORY_COUNT; ++c)
        for (const SceneNode& node : registry.list(static_cast<NodeCategory>(c)))
            if (node.startTime <= node.endTime) addChangingTimes(node, node.startTime, node.endTime, changing);
    // A NaN anywhere: no span is still.
    if (std::any_of(changing.begin(), changing.end(), [](const TimeSpan& s) { return !(s.start <= s.end); }))
        return {};
    std::sort(changing.begin(), changing.end(), [](const TimeSpan& a, const TimeSpan& b) { return a.start < b.start; });
    // The float times between the changing ones, on the timeline.
    TimeSpans still;
    float free = 0.0f;  // the first time not yet known to change
    for (const TimeSpan& s : changing) {
        if (s.start > DEMO_END_TIME) break;
        if (s.start > free) still.push_back({free, std::nextafter(s.start, -inf)});
        if (s.end >= free) free = std::nextafter(s.end, inf);
    }
    if (free <= DEMO_END_TIME) still.push_back({free, DEMO_END_TIME});
    return still;
}

bool within(const TimeSpans& spans, float t) {
    return std::any_of(spans.begin(), spans.end(), [t](const TimeSpan& s) { return s.start <= t && t <= s.end; });
}

}  // namespace

PictureDeps analysePictureDeps(const NodeRegistry& registry, const ClockNode& clock) {
    PictureDeps deps;
    for (const SceneNode& node : registry.list(NodeCategory::Mesh))
        if (meshMayShowCapture(static_cast<const MeshNode&>(node))) {
            TimeSpans spans;
            if (node.startTime <= node.endTime) addCaptureSpans(static_cast<const MeshNode&>(node), spans);
            deps.captureMeshes.insert(deps.captureMeshes.end(), spans.begin(), spans.end());
        }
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
    deps.still = stillSpans(registry, clock);
    return deps;
}

bool sameStillSpan(const PictureDeps& deps, float t, float u) {
    // The spans are sorted and apart: the one that may hold t is the last to start at or before it.
    const auto next = std::upper_bound(deps.still.begin(), deps.still.end(), t,
                                       [](float time, const TimeSpan& s) { return time < s.start; });
    if (next == deps.still.begin()) return false;
    const TimeSpan& s = *std::prev(next);
    return t <= s.end && s.start <= u && u <= s.end;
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
