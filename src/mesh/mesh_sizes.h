// How many triangles a mesh's build operations make, counted without building the mesh: what
// the tools' frame-cost check (tools/scene_text/frame_cost.h) adds up. Each count is exactly
// what the operation's build makes from the same values (the same code works it out).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "scene/operation.h"

namespace orvane {

// MESH_GRID, MESH_SPHERE or MESH_TUBE with the operation's values (segment counts truncated and
// raised to their minimum); 0 for any other type, and for counts too large to build.
std::int64_t primitiveTriangles(const Operation& op);

// MESH_FILE of the pack entry `name`: its index count / 3; 0 when the pack has no such entry or
// the entry is not a whole mesh file (the operation then leaves the mesh as it was).
std::int64_t meshFileTriangles(std::span<const std::byte> pack, std::string_view name);

// MESH_TEXT of `text`: the triangles its display lists draw (all but the last byte; each glyph's
// front and back faces and two per side quad) in the embedded 3D-text face; 0 without the face.
std::int64_t meshTextTriangles(std::string_view text);

}  // namespace orvane
