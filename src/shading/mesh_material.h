// The mesh pass's three steps around a mesh's draw: its textures on units 0 and 1 (unit 1
// sphere-mapped in the fixed-function pipeline, the normal map "tex1" in the GLSL programs),
// then its material, depth-write, transparency and program state, and afterwards the depth
// mask and program put back. Blend, alpha test, material and texture state stay as the mesh
// left them: the next mesh or pass sets what it needs.
#pragma once

#include "mesh/mesh_node.h"

namespace orvane {

// Leaves unit 1 active.
void bindMeshTextures(const MeshNode& mesh);
void applyMaterial(const MeshMaterial& material);
void restoreMaterial(const MeshMaterial& material);

}  // namespace orvane
