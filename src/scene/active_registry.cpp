/*
 * Reads and writes the active registry held in the shared sceneState, so these calls see whatever
 * the scene's reset installed.
 */
#include "scene/active_registry.h"

#include "scene/scene_state.h"

namespace orvane {

void setActiveRegistry(NodeRegistry* registry) { sceneState.activeRegistry = registry; }

NodeRegistry* activeRegistry() { return sceneState.activeRegistry; }

SceneNode* activeRegistryNode(NodeCategory category, int index) {
    NodeRegistry* active = sceneState.activeRegistry;
    return active == nullptr ? nullptr : active->list(category).get(index);
}

}  // namespace orvane
