// The particle generator's states, spawning and respawn order, the simulation step and the
// particle operations.
#include <gtest/gtest.h>

#include <algorithm>

#include "particles/particle_node.h"
#include "particles/particle_ops.h"
#include "scene/active_registry.h"
#include "scene/op_builder.h"
#include "texture/texture_node.h"

namespace orvane {
namespace {

using test::applyOp;

// Every test starts the shared generator where the program starts it.
class Particles : public ::testing::Test {
protected:
    // Resetting the scene state returns the shared generator to its start, so the fixed states
    // below hold whatever order the tests run in.
    void SetUp() override { sceneState.reset(); }
};

// These are the first five seeds after the start value. Each result is the new seed divided by
// 32678, not 32768.
TEST_F(Particles, GeneratorRunsThroughItsFirstStatesAndDividesBy32678) {
    for (const std::uint32_t state : {16656u, 6545u, 29466u, 15851u, 11332u}) {
        const float r = particleRandom();
        EXPECT_EQ(particleSeed, state);
        EXPECT_EQ(r, static_cast<float>(state) / 32678.0f);
    }
    // Only the low 15 bits are kept, so the largest result is 32767 / 32678, just above 1.
    float largest = 0.0f;
    // Within 32768 draws the largest 15-bit state, 32767, must appear, giving 32767 / 32678, about
    // 1.0027.
    for (int i = 0; i < 32768; ++i) largest = std::max(largest, particleRandom());
    EXPECT_EQ(largest, 32767.0f / 32678.0f);
}

TEST_F(Particles, ConstructorSpawnsTwentyAtTheEmitterDrawingFourNumbersEach) {
    const ParticleNode node;
    ASSERT_EQ(node.particleCount, 20);
    ASSERT_EQ(node.particles.size(), 20u);
    // Replay the generator: r1 z offset, r2 x offset, r3 speed, r4 fade, per particle in order.
    particleSeed = PARTICLE_SEED_START;
    for (const Particle& p : node.particles) {
        particleRandom();
        particleRandom();
        const float r3 = particleRandom();
        const float r4 = particleRandom();
        EXPECT_EQ(p.position.x, 0.0f);  // spreads 0: exactly at the emitter
        EXPECT_EQ(p.position.z, 0.0f);
        // The speed is 10 plus up to half of it, so r3 = 0.5 gives 12.5. A fade rate of 1 likewise
        // gives a fade between 1 and about 1.5.
        EXPECT_EQ(p.velocity.y, 10.0f + r3 * 10.0f * 0.5f);
        EXPECT_EQ(p.fade, 1.0f + r4 * 1.0f * 0.5f);
        EXPECT_EQ(p.colour, (Rgba{1, 1, 1, 1}));
    }
    // Twenty particles at four draws each: the seed must sit exactly 80 draws past
    // PARTICLE_SEED_START.
    EXPECT_EQ(particleSeed, [] {
        particleSeed = PARTICLE_SEED_START;
        for (int i = 0; i < 80; ++i) particleRandom();
        return particleSeed;
    }());
}

TEST_F(Particles, RespawnTakesZOffsetBeforeXOffset) {
    ParticleNode node;
    node.emitter = {1, 2, 3};
    node.spreadX = 4;
    node.spreadZ = 8;
    node.gravity = {0, -1, 0.5f};
    node.gravityScale = 2;
    node.colour = {0.5f, 0.25f, 1, 1};
    const std::uint32_t before = particleSeed;
    // The z and x offsets stay within half their spreads of the emitter. z comes from the first
    // draw, (0.5 - r1) * 8, and x from the second.
    node.respawn(3);
    particleSeed = before;
    const float r1 = particleRandom();
    const float r2 = particleRandom();
    const Particle& p = node.particles[3];
    EXPECT_EQ(p.position.z, 3 + (0.5f - r1) * 8);
    EXPECT_EQ(p.position.x, 1 + (0.5f - r2) * 4);
    EXPECT_EQ(p.position.y, 2.0f);
    // Acceleration is gravity times gravityScale: -1 * 2 = -2 and 0.5 * 2 = 1.
    EXPECT_EQ(p.acceleration.y, -2.0f);
    EXPECT_EQ(p.acceleration.z, 1.0f);
    EXPECT_EQ(p.colour, node.colour);
}

TEST_F(Particles, StepUsesTheNewVelocityAndFadesAllFourComponents) {
    Particle p;
    p.colour = {1, 0.1f, 1, 1};
    p.velocity = {0, 1, 0};
    p.acceleration = {2, 0, 0};
    p.fade = 0.5f;
    // With dt 0.5 the velocity becomes 0 + 2 * 0.5 = 1 before it moves the particle, so x moves
    // 0.5 rather than 0. Every colour channel drops by fade * dt = 0.25, and the step returns
    // false with alpha at 0.75.
    EXPECT_FALSE(stepParticle(p, 0.5f));
    EXPECT_EQ(p.velocity.x, 1.0f);
    EXPECT_EQ(p.position.x, 0.5f);  // 1 * 0.5 with the velocity just updated
    EXPECT_EQ(p.position.y, 0.5f);
    EXPECT_EQ(p.colour[1], 0.1f - 0.25f);  // below 0 before alpha: OpenGL clamps it
    EXPECT_EQ(p.colour[3], 0.75f);
}

TEST_F(Particles, AParticleFadingAtHalfPerSecondRespawnsAfterTwoSeconds) {
    ParticleNode node;
    node.fadeRate = 0.5f;
    node.respawn(0);
    node.particles[0].fade = 0.5f;  // the smallest fade this rate gives (r4 = 0)
    const float dt = 1.0f / 60.0f;
    int frames = 0;
    // Alpha loses 0.5 / 60 per frame, so it runs out after about 120 frames. The loop counts
    // frames until stepParticle reports true, and 1000 frames cap it if it never does.
    while (node.particles[0].colour[3] > 0.0f && frames < 1000) {
        if (stepParticle(node.particles[0], dt)) break;
        ++frames;
    }
    // One frame of slack covers float rounding in the repeated subtraction.
    EXPECT_NEAR((frames + 1) * dt, 2.0f, dt + 1e-4f);
}

TEST_F(Particles, ShapeResizesFirstSoTheNewParticlesUseTheOldParameters) {
    ParticleNode node;
    // Count 5.9 truncates to 5. Speed and fade rate are p / 10 (40 gives 4, 20 gives 2), size and
    // spreads are p / 32 (16 gives 0.5), and colour is p / 256 (128 gives 0.5).
    applyOp(node, PART_SHAPE, {{0, 5.9f}, {3, 40}, {4, 20}, {6, 16}, {7, 64}, {8, 32}, {9, 256}, {10, 128}, {11, 0}});
    ASSERT_EQ(node.particleCount, 5);
    ASSERT_EQ(node.particles.size(), 5u);
    EXPECT_EQ(node.particles[0].colour, (Rgba{1, 1, 1, 1}));  // spawned before the colour changed
    EXPECT_EQ(node.particles[0].position.x, 0.0f);            // and before the spread did
    EXPECT_FLOAT_EQ(node.speed, 4.0f);
    EXPECT_FLOAT_EQ(node.fadeRate, 2.0f);
    EXPECT_FLOAT_EQ(node.halfSize, 0.5f);
    EXPECT_FLOAT_EQ(node.spreadX, 2.0f);
    EXPECT_FLOAT_EQ(node.spreadZ, 1.0f);
    EXPECT_EQ(node.colour, (Rgba{1, 0.5f, 0, 1}));

    // The same count again: no respawn, no random numbers drawn.
    const std::uint32_t seed = particleSeed;
    const Particle first = node.particles[0];
    // With the count unchanged only the parameters change: speed becomes 100 / 10 = 10, and the
    // seed must not move.
    applyOp(node, PART_SHAPE, {{0, 5}, {3, 100}});
    EXPECT_EQ(particleSeed, seed);
    EXPECT_EQ(node.particles[0].velocity.y, first.velocity.y);
    EXPECT_FLOAT_EQ(node.speed, 10.0f);

    // A negative count is stored as given but leaves no particles, and update with none must not
    // fail.
    applyOp(node, PART_SHAPE, {{0, -3}});
    EXPECT_EQ(node.particleCount, -3);
    EXPECT_TRUE(node.particles.empty());
    node.update(0.0f, 0.1f);  // nothing to step
}

TEST_F(Particles, EmitterGravityAndTextureOperations) {
    ParticleNode node;
    // Emitter position is p / 32 (16 gives 0.5); rotation takes parameters 3 to 5 as they are.
    applyOp(node, PART_EMITTER, {{0, 32}, {1, -64}, {2, 16}, {3, 90}, {4, 45}, {5, -30}});
    EXPECT_FLOAT_EQ(node.emitter.x, 1.0f);
    EXPECT_FLOAT_EQ(node.emitter.y, -2.0f);
    EXPECT_FLOAT_EQ(node.emitter.z, 0.5f);
    EXPECT_FLOAT_EQ(node.rotation.y, 45.0f);
    // Gravity is p / 10 (-10 gives -1), and parameter 3 is the scale, unchanged.
    applyOp(node, PART_GRAVITY, {{0, 5}, {1, -10}, {2, 0}, {3, 3}});
    EXPECT_FLOAT_EQ(node.gravity.y, -1.0f);
    EXPECT_FLOAT_EQ(node.gravityScale, 3.0f);

    NodeRegistry registry;
    auto texture = std::make_unique<TextureNode>();
    TextureNode* raw = texture.get();
    registry.list(NodeCategory::Texture).append(std::move(texture));
    setActiveRegistry(&registry);
    // 0.7 truncates to texture 0. An index past the list, or a negative one, gives null.
    applyOp(node, PART_TEXTURE, {{0, 0.7f}});
    EXPECT_EQ(node.texture, raw);
    applyOp(node, PART_TEXTURE, {{0, 1}});  // names no texture
    EXPECT_EQ(node.texture, nullptr);
    applyOp(node, PART_TEXTURE, {{0, 0}});
    applyOp(node, PART_TEXTURE, {{0, -1}});
    EXPECT_EQ(node.texture, nullptr);
    // Unset before the local registry is destroyed, so no later code reaches it.
    setActiveRegistry(nullptr);
}

}  // namespace
}  // namespace orvane
