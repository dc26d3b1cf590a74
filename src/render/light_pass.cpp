// The light pass of the frame.
#include "render/light_pass.h"

#include <GL/gl.h>

#include "shading/light_node.h"

namespace orvane {

void lightPass(const NodeRegistry& registry, const ClockNode& clock) {
    const std::array<LightNode*, LIGHT_SLOT_COUNT> slots = lightSlots(registry, clock);
    // Every slot is visited, so a GL light left enabled in an earlier frame is switched off once
    // its slot is empty.
    for (int i = 0; i < LIGHT_SLOT_COUNT; ++i) {
        LightNode* light = slots[static_cast<std::size_t>(i)];
        if (light == nullptr) {
            glDisable(static_cast<GLenum>(GL_LIGHT0 + i));
            continue;
        }
        // Set before applyLight, which sends the light under this slot's number.
        light->glLight = i;
        light->applyLight();
    }
}

}  // namespace orvane
