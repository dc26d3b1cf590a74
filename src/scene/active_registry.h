// The registry of the scene being built or played, for operations that name other nodes by
// position (a mesh's textures, instance and parent, the texture a displacement reads).
//
// Whoever creates a registry and builds a scene from it sets it here (the demo right after
// creating its registry, the tool commands that build scenes, tests) and clears it (nullptr)
// before destroying the registry. With none set, every position names no node.
#pragma once

#include "scene/scene_node.h"

namespace orvane {

void setActiveRegistry(NodeRegistry* registry);
NodeRegistry* activeRegistry();

// The node at `index` of the active registry's list of `category`, or nullptr (no registry,
// or an index outside the list).
SceneNode* activeRegistryNode(NodeCategory category, int index);

}  // namespace orvane
