/*
 * Steps a particle fountain each frame and respawns particles whose alpha has faded out, drawing
 * from one generator state in sceneState that every particle system shares, so the order of draws
 * fixes the whole sequence. The handlers below, picked by applyOp through PARTICLE_OPS, scale
 * operation parameters into the node's settings, and particles copy those settings only when they
 * respawn.
 */
#include "particles/particle_node.h"

#include "particles/particle_ops.h"
#include "scene/active_registry.h"
#include "scene/demo_math.h"
#include "scene/float_convert.h"
#include "texture/texture_node.h"

namespace orvane {

// Advances the shared seed before reading it, so each call uses up one state of the sequence.
float particleRandom() {
    sceneState.particleSeed = nextRandom15(sceneState.particleSeed);
    return static_cast<float>(sceneState.particleSeed) / static_cast<float>(RANDOM15_DIVISOR);
}

// Velocity is updated before position, and all four colour components fade. Alpha at or below zero
// marks the particle as spent; a fade of 0 never ends it.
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

// Asking for the current count keeps the live particles. Any other count rebuilds the array and
// respawns every particle, at four draws each.
void ParticleNode::setParticleCount(std::int32_t n) {
    if (n == particleCount) return;
    // A count of 0 or less leaves no particles; the array is never negative-sized.
    particles.assign(n > 0 ? static_cast<std::size_t>(n) : 0u, Particle{});
    particleCount = n;
    for (std::int32_t i = 0; i < n; ++i) respawn(i);
}

// For example, speed 10 and a third draw of 0.5 give an upward speed of 10 + 0.5·10·0.5 = 12.5.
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

// The base node updates first. A particle that faded out respawns in place within the same frame.
void ParticleNode::update(float t, float dt) {
    SceneNode::update(t, dt);
    for (std::int32_t i = 0; i < particleCount; ++i) {
        if (stepParticle(particles[static_cast<std::size_t>(i)], dt)) respawn(i);
    }
}

void ParticleNode::applyOp(Operation& op) { runOpFromTable<PARTICLE_OPS>(*this, op); }

// Positions are in 32nds of a unit, speeds and fades in tenths, colours in 256ths.
void applyParticleEmitter(ParticleNode& system, const Operation& op) {
    constexpr OpParams P = opParams(PARTICLE_OPS, PART_EMITTER);
    // For example, a parameter of 64 gives 2 units; the rotation stays in raw degrees.
    system.emitter = {op.param(P["x"]) / 32.0f, op.param(P["y"]) / 32.0f, op.param(P["z"]) / 32.0f};
    system.rotation = {op.param(P["rot_x"]), op.param(P["rot_y"]), op.param(P["rot_z"])};
}

void applyParticleShape(ParticleNode& system, const Operation& op) {
    constexpr OpParams P = opParams(PARTICLE_OPS, PART_SHAPE);
    auto p = [&op](int i) { return op.param(i); };
    // The count is applied first, so particles respawned by a new count take the speed, fade,
    // spread and colour that were in force before this operation.
    system.setParticleCount(truncToInt32(p(P["count"])));
    system.speed = p(P["speed"]) / 10.0f;
    system.fadeRate = p(P["fade_rate"]) / 10.0f;
    system.halfSize = p(P["half_size"]) / 32.0f;
    system.spreadX = p(P["spread_x"]) / 32.0f;
    system.spreadZ = p(P["spread_z"]) / 32.0f;
    system.colour = {p(P["red"]) / 256.0f, p(P["green"]) / 256.0f, p(P["blue"]) / 256.0f, 1.0f};
}

void applyParticleTexture(ParticleNode& system, const Operation& op) {
    constexpr OpParams P = opParams(PARTICLE_OPS, PART_TEXTURE);
    const std::int32_t n = truncToInt32(op.param(P["texture"]));
    // -1 clears the texture. Any other number looks up that active texture node, and the cast
    // yields null when the node is not a TextureNode.
    system.texture = n == -1 ? nullptr : dynamic_cast<TextureNode*>(activeRegistryNode(NodeCategory::Texture, n));
}

void applyParticleGravity(ParticleNode& system, const Operation& op) {
    constexpr OpParams P = opParams(PARTICLE_OPS, PART_GRAVITY);
    // Parameters are in tenths, so y of -98 gives -9.8. The scale is kept raw and multiplies
    // gravity at respawn.
    system.gravity = {op.param(P["x"]) / 10.0f, op.param(P["y"]) / 10.0f, op.param(P["z"]) / 10.0f};
    system.gravityScale = op.param(P["scale"]);
}

}  // namespace orvane
