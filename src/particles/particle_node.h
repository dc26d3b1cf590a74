// ParticleNode: an additive, camera-facing particle fountain simulated per frame.
//
// Particles start on a rectangle around the emitter in the horizontal plane, rise with a
// randomised speed, accelerate along gravity and fade out in all four colour components; a
// particle whose alpha reaches zero is respawned at once, so the count stays constant.
// Units: world units, seconds, degrees; colours are RGBA floats (0..1 nominal).
#pragma once

#include <cstdint>
#include <vector>

#include "scene/clock_node.h"
#include "scene/scene_node.h"
#include "scene/scene_state.h"
#include "scene/vector_types.h"

namespace orvane {

class TextureNode;

// The particle random generator's state: sceneState.particleSeed (scene/scene_state.h, which
// also gives PARTICLE_SEED_START), shared by every particle system.
inline std::uint32_t& particleSeed = sceneState.particleSeed;

// The next of the 15-bit generator's states divided by 32678 (so 0 ... slightly above 1).
float particleRandom();

struct Particle {
    Rgba colour{0.0f, 0.0f, 0.0f, 1.0f};
    Vec3 position;
    Vec3 velocity;      // units per second
    Vec3 acceleration;  // units per second squared
    float fade = 0.0f;  // decrease of each colour component per second
};

// Advances one particle by dt seconds; true when it has faded out and must respawn.
bool stepParticle(Particle& particle, float dt);

class ParticleNode : public SceneNode {
public:
    ParticleNode() { setParticleCount(20); }  // spawns 20 particles: 80 random numbers

    void applyOp(Operation& op) override;
    void build() override { applyAnimOps(); }  // the build operations are never applied
    void update(float t, float dt) override;
    void draw() override;

    // Resizes and respawns every particle; the same count as now changes nothing.
    void setParticleCount(std::int32_t n);
    // Draws four random numbers, in the order z offset, x offset, speed, fade.
    void respawn(std::int32_t i);
    // Texture unit 1 off; unit 0 modulated by the texture, or untextured without one.
    void bindParticleTexture() const;

    Vec3 emitter;
    Vec3 rotation;  // degrees about x, then y, then z, around the world origin
    Rgba colour{1.0f, 1.0f, 1.0f, 1.0f};
    Vec3 gravity;
    float gravityScale = 0.0f;
    std::int32_t particleCount = 0;  // the constructor makes it 20
    float speed = 10.0f;
    float fadeRate = 1.0f;
    float halfSize = 0.1f;
    float spreadX = 0.0f;
    float spreadZ = 0.0f;
    TextureNode* texture = nullptr;
    std::vector<Particle> particles;
};

// Keeps the translation of the model-view matrix and replaces its rotation and scale with the
// identity, so the next quad faces the viewer at its eye-space position.
void billboard();

}  // namespace orvane
