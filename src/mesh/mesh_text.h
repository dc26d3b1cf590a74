// MESH_TEXT: extruded 3D text from the operation's name. The operation (applyMeshText, declared
// with the other handlers in mesh_ops.h) keeps the text, its depth and the outline font (no
// GL); the mesh's upload compiles them into display lists in the mesh's text block;
// MeshNode::draw draws them (mesh_text.cpp).
#pragma once

#include "mesh/mesh_node.h"
#include "scene/operation.h"

namespace orvane {

// The GL half, called by MeshNode::upload: compiles the lists of the text the operations left,
// if any. From then on a further MESH_TEXT on this mesh compiles its lists at once.
void uploadMeshText(MeshNode& mesh);
void drawMeshText(const MeshNode& mesh);

}  // namespace orvane
