// The registry of the scene being built or played, for operations that name other nodes by
// position (a mesh's textures, instance and parent, the texture a displacement reads).
//
// It is sceneState.activeRegistry (scene/scene_state.h): whoever creates a registry and builds a
// scene from it starts the scene with sceneState.reset(&registry, ...) and resets it before
// destroying the registry. With none set, every position names no node. The setter remains for
// tests that swap the registry inside one scene.
#pragma once

#include "scene/scene_node.h"

namespace orvane {

void setActiveRegistry(NodeRegistry* registry);
NodeRegistry* activeRegistry();

// The node at `index` of the active registry's list of `category`, or nullptr (no registry,
// or an index outside the list).
SceneNode* activeRegistryNode(NodeCategory category, int index);

}  // namespace orvane
