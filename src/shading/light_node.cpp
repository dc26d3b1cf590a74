/*
 * Lights are updated by their operations and mapped onto OpenGL slots. applyOp sends each
 * operation to its LIGHT_OPS handler, which turns raw parameters into a position or colours.
 * lightSlots then picks, for the clock's time, which registry lights fill the seven slots.
 */
#include "shading/light_node.h"

#include "shading/light_ops.h"

namespace orvane {

void LightNode::applyOp(Operation& op) { runOpFromTable<LIGHT_OPS>(*this, op); }

// Positions are in 32nds of a scene unit, colours in 255ths; neither is clamped.
void applyLightPosition(LightNode& light, const Operation& op) {
    constexpr OpParams P = opParams(LIGHT_OPS, LIGHT_POSITION);
    // For example, x = 64 gives 2.0 scene units; w stays 1 so OpenGL treats the light as a point
    // light.
    light.position = {op.param(P["x"]) / 32.0f, op.param(P["y"]) / 32.0f, op.param(P["z"]) / 32.0f, 1.0f};
}

void applyLightColours(LightNode& light, const Operation& op) {
    constexpr OpParams P = opParams(LIGHT_OPS, LIGHT_COLOURS);
    // Takes the red parameter's index and reads green and blue from the next two, following the
    // table's order; 255 gives 1.0.
    auto colour = [&op](int red) {
        return Rgba{op.param(red) / 255.0f, op.param(red + 1) / 255.0f, op.param(red + 2) / 255.0f, 1.0f};
    };
    light.ambient = colour(P["ambient_red"]);
    light.diffuse = colour(P["diffuse_red"]);
    light.specular = colour(P["specular_red"]);
}

std::array<LightNode*, LIGHT_SLOT_COUNT> lightSlots(const NodeRegistry& registry, const ClockNode& clock) {
    // Value-initialised, so every slot not filled below stays nullptr.
    std::array<LightNode*, LIGHT_SLOT_COUNT> slots{};
    const PtrList<SceneNode>& lights = registry.list(NodeCategory::Light);
    for (int i = 0; i < LIGHT_SLOT_COUNT; ++i) {
        auto* light = dynamic_cast<LightNode*>(lights.get(i));
        if (light != nullptr && clock.isLive(*light)) slots[static_cast<std::size_t>(i)] = light;
    }
    return slots;
}

}  // namespace orvane
