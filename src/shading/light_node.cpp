#include "shading/light_node.h"

#include "shading/light_ops.h"

namespace orvane {

// Positions are in 32nds of a scene unit, colours in 255ths; neither is clamped.
void LightNode::applyOp(Operation& op) {
    auto p = [&op](int i) { return op.param(i); };
    auto colour = [&p](int first) {
        return Rgba{p(first) / 255.0f, p(first + 1) / 255.0f, p(first + 2) / 255.0f, 1.0f};
    };
    switch (op.opType()) {
    case LIGHT_POSITION: position = {p(0) / 32.0f, p(1) / 32.0f, p(2) / 32.0f, 1.0f}; break;
    case LIGHT_COLOURS:
        ambient = colour(0);
        diffuse = colour(3);
        specular = colour(6);
        break;
    default: break;
    }
}

std::array<LightNode*, LIGHT_SLOT_COUNT> lightSlots(const NodeRegistry& registry, const ClockNode& clock) {
    std::array<LightNode*, LIGHT_SLOT_COUNT> slots{};
    const PtrList<SceneNode>& lights = registry.list(NodeCategory::Light);
    for (int i = 0; i < LIGHT_SLOT_COUNT; ++i) {
        auto* light = dynamic_cast<LightNode*>(lights.get(i));
        if (light != nullptr && clock.isLive(*light)) slots[static_cast<std::size_t>(i)] = light;
    }
    return slots;
}

}  // namespace orvane
