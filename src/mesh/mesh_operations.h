// The mesh operations applyOp dispatches to, one function each, all reading their parameters
// from the operation as their files document. State operations (mesh_state_ops.cpp) only set
// fields; primitives (mesh_primitives.cpp) replace all four arrays; modifiers
// (mesh_modifiers.cpp) change the arrays in place. Mesh files and 3D text: mesh_file.h and
// mesh_text.h.
#pragma once

#include <cstdint>
#include <vector>

#include "mesh/mesh_node.h"
#include "scene/operation.h"

namespace orvane {

// The entry at `index`, or a zero value for an index outside the array: corner indices are
// trusted to be in range, but a reader never goes outside a vector for them.
template <typename T>
T entryAt(const std::vector<T>& array, std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= array.size()) return T{};
    return array[static_cast<std::size_t>(index)];
}

// State operations
void applyMeshTransform(MeshNode& mesh, const Operation& op);    // MESH_TRANSFORM
void applyMeshColours(MeshNode& mesh, const Operation& op);      // MESH_COLOURS
void applyMeshTextures(MeshNode& mesh, const Operation& op);     // MESH_TEXTURES
void applyMeshRenderState(MeshNode& mesh, const Operation& op);  // MESH_RENDER_STATE
void applyMeshInstance(MeshNode& mesh, const Operation& op);     // MESH_INSTANCE
void applyMeshCopies(MeshNode& mesh, const Operation& op);       // MESH_COPIES
void applyMeshShader(MeshNode& mesh, const Operation& op);       // MESH_SHADER
void applyMeshParent(MeshNode& mesh, const Operation& op);       // MESH_PARENT

// Primitives
void buildGrid(MeshNode& mesh, const Operation& op);    // MESH_GRID
void buildSphere(MeshNode& mesh, const Operation& op);  // MESH_SPHERE
void buildTube(MeshNode& mesh, const Operation& op);    // MESH_TUBE

// Modifiers
void bakeTransform(MeshNode& mesh, const Operation& op);       // MESH_BAKE_TRANSFORM
void computeNormals(MeshNode& mesh, const Operation& op);      // MESH_NORMALS
void twistPositions(MeshNode& mesh, const Operation& op);      // MESH_TWIST
void transformTexCoords(MeshNode& mesh, const Operation& op);  // MESH_UV_TRANSFORM
void displacePositions(MeshNode& mesh, const Operation& op);   // MESH_DISPLACE

// The normals of MESH_NORMALS's smooth mode, one per position: for each position the
// normalised sum of the face normals of every triangle that uses it (once per triangle, in
// triangle order). smoothNormals makes one pass over the triangles; smoothNormalsByDefinition
// compares every position with every triangle, as the operation is defined; both give the
// same bits (the sums are added in the same order).
std::vector<Vec3> faceNormals(const MeshNode& mesh);
std::vector<Vec3> smoothNormals(const MeshNode& mesh, const std::vector<Vec3>& faces);
std::vector<Vec3> smoothNormalsByDefinition(const MeshNode& mesh, const std::vector<Vec3>& faces);

}  // namespace orvane
