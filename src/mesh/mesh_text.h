// MESH_TEXT: extruded 3D text from the operation's name, kept as display lists in the mesh's
// text block, and its drawing inside MeshNode::draw (mesh_text.cpp).
#pragma once

#include "mesh/mesh_node.h"
#include "scene/operation.h"

namespace orvane {

void applyMeshText(MeshNode& mesh, const Operation& op);
void drawMeshText(const MeshNode& mesh);

}  // namespace orvane
