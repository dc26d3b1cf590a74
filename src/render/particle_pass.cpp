/*
 * Draws each live particle system in registry order with its own texture.
 */
#include "render/particle_pass.h"

#include "particles/particle_node.h"

namespace orvane {

void particlePass(const NodeRegistry& registry, const ClockNode& clock) {
    for (SceneNode& node : registry.list(NodeCategory::Particles)) {
        // Entries in the particle list that are not ParticleNode are skipped.
        auto* system = dynamic_cast<ParticleNode*>(&node);
        if (system == nullptr || !clock.isLive(*system)) continue;
        system->bindParticleTexture();
        system->draw();
    }
}

}  // namespace orvane
