/*
 * Estimates the heaviest frame a scene document can produce, as upper bounds taken from each
 * node's enabled operations and every animation key. Each mesh and particle system becomes a Share
 * with a live time window and a triangle count. worstFrameCost tries each share's start time, adds
 * up the shares live at that time, and keeps the largest total. Screen passes are counted per
 * camera on their own. frameCostBreach turns the result into a message when either figure passes
 * its limit. All counting saturates at the int64 maximum instead of wrapping.
 */
#include "scene_text/frame_cost.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "camera/camera_ops.h"
#include "mesh/mesh_node.h"
#include "mesh/mesh_ops.h"
#include "mesh/mesh_sizes.h"
#include "particles/particle_ops.h"
#include "scene/clock_node.h"
#include "scene/float_convert.h"

namespace orvane::scenetext {
namespace {

// A saturated count compares above any limit, so an overflowing scene is still reported as over
// rather than wrapping negative.
constexpr std::int64_t SATURATED = std::numeric_limits<std::int64_t>::max();

std::int64_t add(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? SATURATED : sum;
}
std::int64_t times(std::int64_t a, std::int64_t b) {
    std::int64_t product = 0;
    return __builtin_mul_overflow(a, b, &product) ? SATURATED : product;
}

// Calls f(value) for parameter i of the operation and, when animated, of each key.
template <typename F>
void forEachValue(const Operation& op, int i, F&& f) {
    // Keys are read only when the operation is animated, so keys kept on a static operation do not
    // count.
    f(op.param(i));
    if (op.animated())
        for (const OpKey& key : op.keys) f(key.value(i));
}

// The largest count parameter i may hold, as the engine truncates it; 0 when none is above 0.
std::int64_t largestCount(const Operation& op, int i) {
    std::int64_t largest = 0;
    // Starting from 0 means negative counts add nothing; truncation mirrors the engine, so 3.9
    // counts as 3.
    forEachValue(op, i, [&](float v) { largest = std::max<std::int64_t>(largest, truncToInt32(v)); });
    return largest;
}

// The operation with each parameter at its largest value (NaN left out), for primitives whose
// triangles grow with every segment count.
Operation largestValues(const Operation& op) {
    Operation largest;
    largest.word = op.word;
    for (int i = 0; i < OP_PARAM_COUNT; ++i) {
        // Each parameter takes its own maximum, possibly from different keys, which gives an upper
        // bound. Starting at -infinity with a > test skips NaN; a parameter whose values are all
        // NaN stays at -infinity.
        float top = -std::numeric_limits<float>::infinity();
        forEachValue(op, i, [&](float v) {
            if (v > top) top = v;
        });
        largest.setParam(i, top);
    }
    return largest;
}

template <typename F>
void forEachEnabledOp(const SceneNode& node, F&& f) {
    // Both state and build operations are scanned, so a mesh's render state and its geometry come
    // from one pass.
    for (const Operation& op : node.animOps)
        if (op.enabled()) f(op);
    for (const Operation& op : node.buildOps)
        if (op.enabled()) f(op);
}

// What one mesh's own build and state operations make of it.
struct MeshFigures {
    std::int64_t geometry = 0;  // triangles of its geometry, twice with cull mode 2
    std::int64_t text = 0;      // of its 3D text
    std::int64_t copies = 0;
    std::vector<int> instances;  // positions a MESH_INSTANCE may name
};

MeshFigures meshFigures(const SceneNode& mesh, std::span<const std::byte> pack) {
    MeshFigures f;
    std::int64_t triangles = 0;
    bool frontAndBack = false;
    forEachEnabledOp(mesh, [&](const Operation& op) {
        constexpr OpParams COPIES = opParams(MESH_OPS, MESH_COPIES);
        constexpr OpParams STATE = opParams(MESH_OPS, MESH_RENDER_STATE);
        constexpr OpParams INSTANCE = opParams(MESH_OPS, MESH_INSTANCE);
        switch (op.opType()) {
        case MESH_GRID:
        case MESH_SPHERE:
        // The mesh's geometry is taken as the largest of its geometry operations, not their sum.
        case MESH_TUBE: triangles = std::max(triangles, primitiveTriangles(largestValues(op))); break;
        case MESH_FILE: triangles = std::max(triangles, meshFileTriangles(pack, op.name)); break;
        case MESH_TEXT: f.text = std::max(f.text, meshTextTriangles(op.name)); break;
        case MESH_COPIES: f.copies = std::max(f.copies, largestCount(op, COPIES["count"])); break;
        case MESH_RENDER_STATE:
            // If any key sets this cull mode, the geometry counts twice.
            forEachValue(op, STATE["cull_mode"], [&](float v) { frontAndBack |= truncToInt32(v) == CULL_BACK_THEN_FRONT; });
            break;
        case MESH_INSTANCE:
            // Every value of the mesh parameter at every key is kept, so an instance target that
            // changes over time counts each mesh it may name.
            forEachValue(op, INSTANCE["mesh"], [&](float v) { f.instances.push_back(truncToInt32(v)); });
            break;
        default: break;
        }
    });
    // For example, 1000 triangles with cull mode 2 become 2000.
    f.geometry = times(triangles, frontAndBack ? 2 : 1);
    return f;
}

// One live node's share of a frame's triangles.
struct Share {
    NodeAt node;
    float start = 0.0f, end = 0.0f;
    std::int64_t triangles = 0;
};

std::vector<Share> meshShares(const SceneDocument& document, std::span<const std::byte> pack) {
    std::vector<MeshFigures> figures;
    // All figures are computed first, so an instance can name a mesh that comes later in the list.
    for (const SceneNode& mesh : document.list(NodeCategory::Mesh)) figures.push_back(meshFigures(mesh, pack));
    std::vector<Share> shares;
    int position = 0;
    for (const SceneNode& mesh : document.list(NodeCategory::Mesh)) {
        const MeshFigures& f = figures[static_cast<std::size_t>(position)];
        std::int64_t drawn = f.geometry;
        // Positions outside the mesh list are ignored; an instance draws the larger of its own
        // geometry and the named mesh's.
        for (const int other : f.instances)
            if (other >= 0 && other < static_cast<int>(figures.size()))
                drawn = std::max(drawn, figures[static_cast<std::size_t>(other)].geometry);
        // Both passes draw the mesh: the capture pass and the main one.
        const std::int64_t perPass = add(times(drawn, add(1, f.copies)), f.text);
        shares.push_back({{NodeCategory::Mesh, position}, mesh.startTime, mesh.endTime, times(perPass, 2)});
        ++position;
    }
    return shares;
}

std::vector<Share> particleShares(const SceneDocument& document) {
    constexpr OpParams SHAPE = opParams(PARTICLE_OPS, PART_SHAPE);
    std::vector<Share> shares;
    int position = 0;
    for (const SceneNode& system : document.list(NodeCategory::Particles)) {
        std::int64_t particles = 0;
        forEachEnabledOp(system, [&](const Operation& op) {
            if (op.opType() == PART_SHAPE) particles = std::max(particles, largestCount(op, SHAPE["count"]));
        });
        // Two triangles per particle: a count of 5000 gives 10000.
        shares.push_back({{NodeCategory::Particles, position++}, system.startTime, system.endTime, times(particles, 2)});
    }
    return shares;
}

std::int64_t screenPasses(const SceneNode& camera) {
    constexpr OpParams GLOW = opParams(CAMERA_OPS, CAM_GLOW);
    constexpr OpParams RING = opParams(CAMERA_OPS, CAM_RING_BLUR);
    std::int64_t glow = 0, rings = 0, overlays = 0;
    bool background = false, fade = false;
    for (const Operation& op : camera.animOps) {
        if (!op.enabled()) continue;
        switch (op.opType()) {
        case CAM_GLOW: glow = std::max(glow, largestCount(op, GLOW["count"])); break;
        case CAM_RING_BLUR:
            // A ring blur with c copies costs c + 1 passes (4 gives 5), and one with no copies
            // costs none.
            if (const std::int64_t copies = largestCount(op, RING["copies"]); copies > 0) rings = add(rings, copies + 1);
            break;
        // Each overlay operation adds one pass; background and fade add one each however many
        // operations set them.
        case CAM_OVERLAY: ++overlays; break;
        case CAM_BACKGROUND: background = true; break;
        case CAM_FADE: fade = true; break;
        default: break;
        }
    }
    return add(add(glow, rings), overlays + (background ? 1 : 0) + (fade ? 1 : 0));
}

std::string nodeWord(NodeCategory category) {
    return category == NodeCategory::Particles ? "this particle system" : "this mesh";
}

std::string seconds(float t) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", static_cast<double>(t));
    return text;
}

}  // namespace

FrameCost worstFrameCost(const SceneDocument& document, std::span<const std::byte> pack) {
    std::vector<Share> shares = meshShares(document, pack);
    for (const Share& share : particleShares(document)) shares.push_back(share);

    FrameCost cost;
    for (const Share& candidate : shares) {
        // A NaN start passes through clamp unchanged and is skipped on the next line.
        const float t = std::clamp(candidate.start, 0.0f, DEMO_END_TIME);
        if (std::isnan(t)) continue;
        std::int64_t total = 0;
        const Share* heaviest = nullptr;
        for (const Share& share : shares) {
            // The window includes both ends, so a share that ends exactly when another starts
            // counts in both. A share with NaN bounds is never live.
            if (!(share.start <= t && t <= share.end)) continue;  // live as the clock sees it
            total = add(total, share.triangles);
            // The heaviest share is the first live one with the strictly largest count.
            if (heaviest == nullptr || share.triangles > heaviest->triangles) heaviest = &share;
        }
        // Among equal totals the earliest candidate time is kept.
        if (heaviest == nullptr || total < cost.triangles || (total == cost.triangles && t >= cost.time)) continue;
        cost.triangles = total;
        cost.time = t;
        cost.heaviest = heaviest->node;
        cost.heaviestTriangles = heaviest->triangles;
    }

    int position = 0;
    for (const SceneNode& camera : document.list(NodeCategory::Camera)) {
        const std::int64_t passes = screenPasses(camera);
        // The strict > keeps the first camera when two cameras tie.
        if (passes > cost.screenPasses) {
            cost.screenPasses = passes;
            cost.screenPassCamera = {NodeCategory::Camera, position};
        }
        ++position;
    }
    return cost;
}

std::optional<FrameCostBreach> frameCostBreach(const FrameCost& cost) {
    // The triangle limit is checked first, so a scene over both limits reports only the triangles.
    if (cost.triangles > FRAME_TRIANGLE_LIMIT)
        return FrameCostBreach{
            cost.heaviest,
            "at " + seconds(cost.time) + " a frame draws " + std::to_string(cost.triangles) +
                " triangles, over the limit of " + std::to_string(FRAME_TRIANGLE_LIMIT) +
                " (meshes with their copies and instances, twice for the capture pass, and two per particle); " +
                nodeWord(cost.heaviest.category) + " draws " + std::to_string(cost.heaviestTriangles) + " of them"};
    if (cost.screenPasses > FRAME_SCREEN_PASS_LIMIT)
        return FrameCostBreach{cost.screenPassCamera,
                               "this camera draws " + std::to_string(cost.screenPasses) +
                                   " full-screen passes a frame, over the limit of " +
                                   std::to_string(FRAME_SCREEN_PASS_LIMIT) +
                                   " (glow and ring-blur copies, overlays, background and fade)"};
    return std::nullopt;
}

}  // namespace orvane::scenetext
