// The mesh pass: every live mesh, opaque ones first from near to far, then alpha-tested and
// alpha-blended ones from far to near, distances measured from the frame camera's eye to
// each mesh's position.
#pragma once

#include <span>
#include <vector>

#include "mesh/mesh_node.h"
#include "scene/clock_node.h"

namespace orvane {

struct MeshDrawEntry {
    MeshNode* mesh = nullptr;
    float distance = 0.0f;  // scene units, 32-bit
};

// The pass's two work lists (see collectMeshEntries).
struct MeshDrawLists {
    std::vector<MeshDrawEntry> opaque;
    std::vector<MeshDrawEntry> blended;
};

struct FrameContext;

// The two draw lists of a frame: live meshes in registry order, blend mode 0 in `opaque`,
// every other mode in `blended`. The vectors are cleared first and keep their capacity, so a
// pass reusing them allocates nothing once they have grown to the mesh count.
void collectMeshEntries(const NodeRegistry& registry, const ClockNode& clock, const Vec3& eye,
                        std::vector<MeshDrawEntry>& opaque, std::vector<MeshDrawEntry>& blended);
// Bubble sort by distance, ascending with nearFirst, descending without; equal distances never
// swap, so ties keep registry order.
void sortMeshEntries(std::span<MeshDrawEntry> entries, bool nearFirst);
// Sorts, then draws each mesh between its texture, material and restore steps.
void drawSortedMeshes(std::span<MeshDrawEntry> entries, bool nearFirst);
// Sets the mesh state (white, lighting, depth test, no blending, filled polygons) and, when the
// frame has a camera, draws the meshes, collected in the frame's work lists.
void meshPass(const FrameContext& frame, const NodeRegistry& registry, const ClockNode& clock);

}  // namespace orvane
