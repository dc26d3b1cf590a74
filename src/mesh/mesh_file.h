// MESH_FILE: a mesh's arrays replaced by a mesh file from the asset pack, named by the
// operation's name (mesh_file.cpp).
#pragma once

#include "mesh/mesh_node.h"
#include "scene/operation.h"

namespace orvane {

void applyMeshFile(MeshNode& mesh, const Operation& op);

}  // namespace orvane
