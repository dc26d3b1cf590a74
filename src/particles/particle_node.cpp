#include "particles/particle_node.h"

#include "particles/particle_ops.h"
#include "scene/active_registry.h"
#include "scene/float_convert.h"
#include "texture/texture_node.h"

namespace orvane {

float particleRandom() {
    sceneState.particleSeed = (sceneState.particleSeed * 15625u + 1u) & 0x7FFFu;
    return static_cast<float>(sceneState.particleSeed) / 32678.0f;
}

bool stepParticle(Particle& particle, float dt) {
    particle.velocity.x += particle.acceleration.x * dt;
    particle.velocity.y += particle.acceleration.y * dt;
    particle.velocity.z += particle.acceleration.z * dt;
    particle.position.x += particle.velocity.x * dt;
    particle.position.y += particle.velocity.y * dt;
    particle.position.z += particle.velocity.z * dt;
    for (float& c : particle.colour) c -= dt * particle.fade;
    return particle.colour[3] <= 0.0f;
}

void ParticleNode::setParticleCount(std::int32_t n) {
    if (n == particleCount) return;
    // A count of 0 or less leaves no particles; the array is never negative-sized.
    particles.assign(n > 0 ? static_cast<std::size_t>(n) : 0u, Particle{});
    particleCount = n;
    for (std::int32_t i = 0; i < n; ++i) respawn(i);
}

void ParticleNode::respawn(std::int32_t i) {
    Particle& p = particles[static_cast<std::size_t>(i)];
    const float oz = (0.5f - particleRandom()) * spreadZ;
    const float ox = (0.5f - particleRandom()) * spreadX;
    p.position = {emitter.x + ox, emitter.y, emitter.z + oz};
    const float r3 = particleRandom();
    p.velocity = {0.0f, speed + r3 * speed * 0.5f, 0.0f};
    p.acceleration = {gravity.x * gravityScale, gravity.y * gravityScale, gravity.z * gravityScale};
    const float r4 = particleRandom();
    p.fade = fadeRate + r4 * fadeRate * 0.5f;
    p.colour = colour;
}

void ParticleNode::update(float t, float dt) {
    SceneNode::update(t, dt);
    for (std::int32_t i = 0; i < particleCount; ++i) {
        if (stepParticle(particles[static_cast<std::size_t>(i)], dt)) respawn(i);
    }
}

// Positions are in 32nds of a unit, speeds and fades in tenths, colours in 256ths.
void ParticleNode::applyOp(Operation& op) {
    auto p = [&op](int i) { return op.param(i); };
    switch (op.opType()) {
    case PART_EMITTER:
        emitter = {p(0) / 32.0f, p(1) / 32.0f, p(2) / 32.0f};
        rotation = {p(3), p(4), p(5)};
        break;
    case PART_SHAPE:
        setParticleCount(truncToInt32(p(0)));
        speed = p(3) / 10.0f;
        fadeRate = p(4) / 10.0f;
        halfSize = p(6) / 32.0f;
        spreadX = p(7) / 32.0f;
        spreadZ = p(8) / 32.0f;
        colour = {p(9) / 256.0f, p(10) / 256.0f, p(11) / 256.0f, 1.0f};
        break;
    case PART_TEXTURE: {
        const std::int32_t n = truncToInt32(p(0));
        texture = n == -1 ? nullptr : dynamic_cast<TextureNode*>(activeRegistryNode(NodeCategory::Texture, n));
        break;
    }
    case PART_GRAVITY:
        gravity = {p(0) / 10.0f, p(1) / 10.0f, p(2) / 10.0f};
        gravityScale = p(3);
        break;
    default: break;
    }
}

}  // namespace orvane
