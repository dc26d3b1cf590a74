// Runaway counts: a scene of a few bytes can ask for two billion dots or a grid of sixteen
// million vertices, and a build or frame that never ends or exhausts memory. (What a whole frame
// draws is bounded by frame_cost.h.) The table below
// holds what no real production needs (the demo's largest: a 32x16 sphere, 300 particles, 6
// ring-blur copies, 4 glow copies); the tools refuse a scene over it unless `--no-limits` is
// given, and lint warns about it.
//
//   operation      parameter      limit       what it counts
//   TEX_DOTS       count          262,144     x8 dots drawn per operation (2,097,152 dots)
//   MESH_COPIES    count          1,024       copies of the mesh drawn per frame
//   MESH_GRID      columns, rows  512         segments (vertices grow with their product)
//   MESH_SPHERE    around, pole   512         segments
//   MESH_TUBE      around, along  512         segments
//   CAM_GLOW       count          256         full-screen copies drawn per frame
//   CAM_RING_BLUR  copies         256         full-screen copies drawn per frame
//   PART_SHAPE     count          100,000     particles of one system, updated every frame
//
// Counts are read as the engine reads them (truncated to a 32-bit integer; NaN and negative
// counts draw nothing and pass). An animated operation's key values are checked too.
#pragma once

#include <optional>
#include <string>

#include "scene/operation.h"
#include "scene/scene_node.h"

namespace orvane::scenetext {

struct RunawayCount {
    std::string message;          // "TEX_DOTS count=268435440 is over the limit of 262144 (x8 dots ...)"
    const OpKey* key = nullptr;   // the key holding the value; null: the operation's own
};

// The first value of `op` (its parameter or, when animated, a key's) over its limit; none when
// all are within.
std::optional<RunawayCount> runawayCount(NodeCategory category, const Operation& op);

}  // namespace orvane::scenetext
