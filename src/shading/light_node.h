// LightNode: one OpenGL point light, set by its operations, and the light pass that maps the
// first lights of the registry onto GL_LIGHT0 ... GL_LIGHT6.
//
// Positions are homogeneous world coordinates (w = 1); colours are RGBA floats, nominally
// 0..1 but never clamped (OpenGL takes values outside that range as they are).
#pragma once

#include <array>
#include <cstdint>

#include "scene/clock_node.h"
#include "scene/scene_node.h"
#include "scene/vector_types.h"

namespace orvane {

// Registry position i drives OpenGL light i; positions from LIGHT_SLOT_COUNT on are never used.
inline constexpr int LIGHT_SLOT_COUNT = 7;

class LightNode : public SceneNode {
public:
    void applyOp(Operation& op) override;
    void build() override { applyAnimOps(); }  // the build operations are never applied
    // Enables GL_LIGHT0 + glLight and sends ambient, diffuse, specular and position, in that
    // order. The position goes through the model-view matrix in force (the camera's view).
    void applyLight() const;

    std::int32_t glLight = 0;  // OpenGL light number given by the light pass this frame
    std::array<float, 4> position{0.0f, 1.0f, 0.0f, 1.0f};
    Rgba ambient{0.3f, 0.3f, 0.3f, 1.0f};
    Rgba diffuse{0.7f, 0.7f, 0.7f, 1.0f};
    Rgba specular{0.6f, 0.6f, 0.6f, 1.0f};
};

// Slot i holds the light at registry position i when it is live at the clock's time, else
// nullptr. A light that is not live leaves its slot empty: later lights do not move down.
std::array<LightNode*, LIGHT_SLOT_COUNT> lightSlots(const NodeRegistry& registry, const ClockNode& clock);

}  // namespace orvane
