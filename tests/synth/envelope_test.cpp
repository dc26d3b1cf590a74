// The ADSR envelope's shape: a linear attack that reaches 1 at the attack time, a decay that
// has covered 60 dB of the way to the sustain level at the decay time, the sustain while held,
// a release that falls 60 dB in the release time from wherever it starts, and the end.
#include <gtest/gtest.h>

#include <vector>

#include "synth/envelope.h"

namespace orvane::synth {
namespace {

constexpr float RATE = 1024.0f;  // times of 1/2^k seconds are then whole numbers of samples

std::vector<float> run(Envelope& env, int samples) {
    std::vector<float> out(static_cast<std::size_t>(samples));
    envelopeBlock(env, out.data(), samples);
    return out;
}

TEST(SynthEnvelope, AttackDecaySustainRelease) {
    for (const Adsr adsr : {Adsr{0.015625f, 0.125f, 0.5f, 0.0625f}, Adsr{0.125f, 0.25f, 0.8f, 0.5f},
                            Adsr{0.0f, 0.0625f, 0.2f, 0.03125f}}) {
        SCOPED_TRACE(::testing::Message() << "attack " << adsr.attack << " decay " << adsr.decay);
        Envelope env = startEnvelope(adsr, RATE);
        const int attack = static_cast<int>(adsr.attack * RATE);
        const int decay = static_cast<int>(adsr.decay * RATE);
        const std::vector<float> held = run(env, attack + decay + 500);

        // Linear rise: 1 / attack per sample, 1 at the end of the attack.
        for (int i = 0; i < attack; ++i) EXPECT_NEAR(held[i], static_cast<float>(i + 1) / attack, 1e-4f) << i;
        EXPECT_FLOAT_EQ(held[static_cast<std::size_t>(std::max(0, attack - 1))], 1.0f);
        // Decay: falling towards the sustain, 60 dB of the way there at the decay time.
        for (int i = attack + 1; i < attack + decay; ++i) EXPECT_LT(held[i], held[i - 1]);
        const float left = held[static_cast<std::size_t>(attack + decay - 1)] - adsr.sustain;
        EXPECT_NEAR(left / (1.0f - adsr.sustain), 1e-3f, 2e-4f);
        EXPECT_FLOAT_EQ(held.back(), adsr.sustain);
        EXPECT_EQ(env.stage, EnvelopeStage::Sustain);

        releaseEnvelope(env);
        const int release = static_cast<int>(adsr.release * RATE);
        const std::vector<float> released = run(env, release * 2);
        EXPECT_NEAR(released[static_cast<std::size_t>(release - 1)] / adsr.sustain, 1e-3f, 2e-4f);
        EXPECT_EQ(env.stage, EnvelopeStage::Done);
        EXPECT_EQ(released.back(), 0.0f);
    }
}

TEST(SynthEnvelope, ReleaseDuringTheAttackFallsFromWhereItIs) {
    Envelope env = startEnvelope(Adsr{0.125f, 0.125f, 1.0f, 0.125f}, RATE);
    const std::vector<float> rising = run(env, 32);
    releaseEnvelope(env);
    const std::vector<float> falling = run(env, 5);
    EXPECT_FLOAT_EQ(rising.back(), 0.25f);
    EXPECT_LT(falling[0], rising.back());
    EXPECT_GT(falling[0], 0.9f * rising.back());  // no jump
}

TEST(SynthEnvelope, DecayToZeroEndsTheNoteWhileHeld) {
    Envelope env = startEnvelope(Adsr{0.0f, 0.25f, 0.0f, 1.0f}, RATE);
    run(env, 400);
    EXPECT_EQ(env.stage, EnvelopeStage::Done);  // a drum hit: over without a release
}

}  // namespace
}  // namespace orvane::synth
