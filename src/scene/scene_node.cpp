#include "scene/scene_node.h"

namespace orvane {

void SceneNode::applyOp(Operation&) {}

void SceneNode::applyAnimOps() {
    for (Operation& op : animOps)
        if (op.enabled()) applyOp(op);
}

void SceneNode::applyBuildOps() {
    for (Operation& op : buildOps)
        if (op.enabled()) applyOp(op);
}

// Animated operations take their parameters from their keys first, whether enabled or not;
// then every enabled operation is applied, animated or not. dt is for derived classes.
void SceneNode::update(float t, float /*dt*/) {
    for (Operation& op : animOps)
        if (op.animated()) op.evaluate(t);
    applyAnimOps();
}

SceneNode::~SceneNode() {
    animOps.clearAndDelete();
    buildOps.clearAndDelete();
}

NodeRegistry::~NodeRegistry() {
    for (int c = NODE_CATEGORY_COUNT - 1; c >= 0; --c) lists_[static_cast<std::size_t>(c)].clearAndDelete();
}

}  // namespace orvane
