// What one frame of a scene costs at most, worked out from its operations without building it.
// Counts under their own limits (runaway_limits.h) do not bound a frame: four meshes of 524,288
// triangles with 1,024 copies each are two billion triangles, 156 s a frame on a software
// rasteriser. So the tools also refuse a scene whose worst frame is over the limits below (unless
// `--no-limits` is given), and lint warns with the figure.
//
// Triangles of a frame at time t: for each mesh live at t, the triangles of the geometry it
// draws (its own, or the largest a MESH_INSTANCE of it may name; twice with cull mode 2) times
// 1 + its MESH_COPIES count, plus its 3D text's (drawn once); all of that twice, since the 128 x
// 128 capture pass draws the meshes as well; plus two for every particle of each live particle
// system. Every value is taken at its largest (an operation's own or a key's), and only enabled
// operations count, so the figure is what the worst frame may draw. The worst t is the start of
// some mesh or particle system (clamped to the timeline, 0 to 145 s).
//
// Full-screen passes of a camera: its glow copies, each ring blur's copies and its base image,
// each overlay, its background and its fade: textured, blended quads the size of the screen. A
// frame draws those of one camera, so the figure is the largest camera's.
//
// The limits, from what a frame costs with llvmpipe on this project's two-core machine: about 14
// million triangles a second unloaded (two billion took 156 s), 2 to 2.5 million with the
// machine shared eight ways; a full-screen pass at 1024x768 about 23 ms shared (256 passes:
// 5.8 s a frame). So the worst accepted frame takes about a second unloaded and a few seconds
// shared at the default sizes, never minutes. The demo's worst frame draws 15,136 triangles
// (at 16.15 s) and its costliest camera 5 full-screen passes; the test scenes at most 2,704 and
// 7.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "scene_text/scene_document.h"

namespace orvane::scenetext {

inline constexpr std::int64_t FRAME_TRIANGLE_LIMIT = 8'000'000;
inline constexpr std::int64_t FRAME_SCREEN_PASS_LIMIT = 128;

// A node of the document by its kind and position.
struct NodeAt {
    NodeCategory category = NodeCategory::Mesh;
    int position = -1;  // -1: none
};

struct FrameCost {
    std::int64_t triangles = 0;  // of the worst frame (saturates at INT64_MAX)
    float time = 0.0f;           // seconds: the first moment it is drawn
    NodeAt heaviest;             // the mesh or particle system drawing the most of them then
    std::int64_t heaviestTriangles = 0;
    std::int64_t screenPasses = 0;  // of the camera drawing the most
    NodeAt screenPassCamera;
};

// The figures of `document`; `pack` is the asset pack MESH_FILE reads (empty: mesh files count 0).
FrameCost worstFrameCost(const SceneDocument& document, std::span<const std::byte> pack);

struct FrameCostBreach {
    NodeAt node;  // where to point: the heaviest mesh or particle system, or the camera
    std::string message;
};

// "at 20 s a frame draws 2149580800 triangles, over the limit of ...; this mesh draws ..." or
// "this camera draws 300 full-screen passes a frame, ...": the first figure over its limit.
std::optional<FrameCostBreach> frameCostBreach(const FrameCost& cost);

}  // namespace orvane::scenetext
