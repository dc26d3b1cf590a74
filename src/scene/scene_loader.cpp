#include "scene/scene_loader.h"

namespace orvane {

ScriptScan loadScene(std::span<const std::byte> script, NodeRegistry& registry, ClockNode& clock,
                     NodeFactory makeNode) {
    // A clock record is read into a plain node first so that a partial one leaves the clock as
    // it was; a complete one is then merged into the clock.
    auto make = [&](NodeCategory c) -> std::unique_ptr<SceneNode> {
        return c == NodeCategory::Clock ? std::make_unique<SceneNode>() : makeNode(c);
    };
    auto accept = [&](NodeCategory c, std::unique_ptr<SceneNode> node) {
        if (c != NodeCategory::Clock) {
            registry.list(c).append(std::move(node));
            return;
        }
        clock.startTime = node->startTime;
        clock.endTime = node->endTime;
        clock.animOps.appendAll(std::move(node->animOps));
        clock.buildOps.appendAll(std::move(node->buildOps));
    };
    return scanScript(script, make, accept);
}

}  // namespace orvane
