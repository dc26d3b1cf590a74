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
#include "scene/float_convert.h"

namespace orvane {
namespace {

// Every value parameter i of `op` may hold, widened for float rounding in the interpolation.
// Two keys interpolate linearly, inside their values. Three or more follow a Catmull-Rom curve,
// which stays inside its keys' values when none is smooth (a step key holds its value, a local
// one eases to the next) but can overshoot when one is: then they reach everything, unless all
// keys hold the same value.
struct ValueRange {
    float lo = 0.0f;
    float hi = 0.0f;
};

ValueRange paramRange(const Operation& op, int i) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    float lo = op.param(i), hi = lo;
    bool differ = false, smooth = false;
    if (op.animated())
        for (const OpKey& key : op.keys) {
            smooth = smooth || key.kind == KEY_SMOOTH;
            const float v = key.value(i);
            differ =
                differ || std::bit_cast<std::uint32_t>(v) != std::bit_cast<std::uint32_t>(op.keys.get(0)->value(i));
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            if (std::isnan(v) || std::isnan(key.time)) return {-inf, inf};  // a NaN time interpolates to NaN
        }
    if (std::isnan(lo) || std::isnan(hi) || (differ && smooth && op.keys.count() > 2)) return {-inf, inf};
    return {lo - std::abs(lo) * 1e-5f - 1e-5f, hi + std::abs(hi) * 1e-5f + 1e-5f};
}

constexpr OpParams MESH_TEXTURES_P = opParams(MESH_OPS, MESH_TEXTURES);
constexpr OpParams CLOCK_CAMERA_P = opParams(CLOCK_OPS, CLOCK_CAMERA);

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
    const ValueRange r = paramRange(op, i);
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

// The clock's camera index may name no camera at some time.
bool mayLackCamera(const NodeRegistry& registry, const ClockNode& clock) {
    const Operation* op = lastEnabled(clock.animOps, CLOCK_CAMERA);
    if (op == nullptr) return true;
    const ValueRange r = paramRange(*op, CLOCK_CAMERA_P["camera"]);
    const float count = static_cast<float>(registry.list(NodeCategory::Camera).count());
    return !(r.lo > -1.0f && r.hi < count);
}

// The clock may select camera `index` at a time the camera is not live, so not updated in that
// step (before its first update its clear is off). Exact for the usual cut list, three or more
// step keys in time order: on (t_i, t_i+1] a step key holds its own value, before the first key
// the first key's value stands, and past the last key (up to DEMO_END_TIME, where the timeline
// stops) the value of the last frame before it is kept. Any other key list: a camera not live
// from the first step may be selected while not live.
bool maySelectWhileNotLive(const ClockNode& clock, const SceneNode& camera, int index) {
    const Operation* op = lastEnabled(clock.animOps, CLOCK_CAMERA);
    const int n = op != nullptr && op->animated() ? op->keys.count() : 0;
    bool cutList = n >= 3;
    for (int i = 0; cutList && i < n; ++i) {
        const OpKey& key = *op->keys.get(i);
        cutList = key.kind == KEY_STEP && !std::isnan(key.time) && (i == 0 || op->keys.get(i - 1)->time <= key.time);
    }
    if (!cutList) return !camera.isLiveAt(0.0f);
    const auto selects = [&](int i) { return truncToInt32(op->keys.get(i)->value(CLOCK_CAMERA_P["camera"])) == index; };
    const auto within = [&](float from, float to) { return camera.startTime <= from && to <= camera.endTime; };
    if (selects(0) && !within(0.0f, op->keys.get(0)->time)) return true;
    for (int i = 0; i + 1 < n; ++i)
        if (selects(i) && !within(op->keys.get(i)->time, op->keys.get(i + 1)->time)) return true;
    // Past the last key the value of the last frame evaluated before it is kept: some key's value.
    const float last = op->keys.get(n - 1)->time;
    if (last >= DEMO_END_TIME) return false;
    for (int i = 0; i < n; ++i)
        if (selects(i) && !within(last, DEMO_END_TIME)) return true;
    return false;
}

// The camera may draw a frame without clearing colour: the clock may select it while it is not
// live, or its last clear operation is not always on.
bool mayNotClear(const ClockNode& clock, const CameraNode& camera, int index) {
    const Operation* op = lastEnabled(camera.animOps, CAM_CLEAR);
    return op == nullptr || maySelectWhileNotLive(clock, camera, index) ||
           !(paramRange(*op, opParams(CAMERA_OPS, CAM_CLEAR)["clear"]).lo > 0.0f);
}

}  // namespace

PictureDeps analysePictureDeps(const NodeRegistry& registry, const ClockNode& clock) {
    PictureDeps deps;
    for (const SceneNode& node : registry.list(NodeCategory::Mesh))
        if (meshMayShowCapture(static_cast<const MeshNode&>(node)))
            deps.captureMeshes.push_back({node.startTime, node.endTime});
    deps.everyFrame = mayLackCamera(registry, clock);
    int index = 0;
    for (const SceneNode& node : registry.list(NodeCategory::Camera)) {
        const auto& camera = static_cast<const CameraNode&>(node);
        if (!mayNotClear(clock, camera, index++)) continue;
        deps.mayNotClear = true;
        if ((camera.effectFlags & GLOW_ON) != 0 || hasEnabled(camera.animOps, CAM_GLOW) ||
            hasEnabled(camera.animOps, CAM_RING_BLUR))
            deps.everyFrame = true;
    }
    return deps;
}

bool captureMeshMayBeLive(const PictureDeps& deps, float t) {
    return std::any_of(deps.captureMeshes.begin(), deps.captureMeshes.end(),
                       [t](const LiveSpan& s) { return s.start <= t && t <= s.end; });
}

bool captureMeshMayBeLiveFrom(const PictureDeps& deps, float t) {
    return std::any_of(deps.captureMeshes.begin(), deps.captureMeshes.end(),
                       [t](const LiveSpan& s) { return s.start <= s.end && t <= s.end; });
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
