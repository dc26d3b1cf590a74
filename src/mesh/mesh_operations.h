// What the mesh operations' handlers share beyond their declarations (mesh_ops.h): a bounded
// read of the arrays, and the normals of MESH_NORMALS.
#pragma once

#include <cstdint>
#include <vector>

#include "mesh/mesh_node.h"
#include "mesh/mesh_ops.h"
#include "scene/operation.h"

namespace orvane {

// The entry at `index`, or a zero value for an index outside the array: corner indices are
// trusted to be in range, but a reader never goes outside a vector for them.
template <typename T>
T entryAt(const std::vector<T>& array, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= array.size()) return T{};
    return array[static_cast<std::size_t>(index)];
}

// The normals of MESH_NORMALS's smooth mode, one per position: for each position the
// normalised sum of the face normals of every triangle that uses it (once per triangle, in
// triangle order). smoothNormals makes one pass over the triangles; smoothNormalsByDefinition
// compares every position with every triangle, as the operation is defined; both give the
// same bits (the sums are added in the same order).
std::vector<Vec3> faceNormals(const MeshNode& mesh);
std::vector<Vec3> smoothNormals(const MeshNode& mesh, const std::vector<Vec3>& faces);
std::vector<Vec3> smoothNormalsByDefinition(const MeshNode& mesh, const std::vector<Vec3>& faces);

}  // namespace orvane
