#include "scene/active_registry.h"

namespace orvane {
namespace {

NodeRegistry* active = nullptr;

}  // namespace

void setActiveRegistry(NodeRegistry* registry) { active = registry; }

NodeRegistry* activeRegistry() { return active; }

SceneNode* activeRegistryNode(NodeCategory category, int index) {
    return active == nullptr ? nullptr : active->list(category).get(index);
}

}  // namespace orvane
