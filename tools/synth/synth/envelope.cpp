/*
 * Runs ADSR envelopes as small state machines. startEnvelope turns seconds into per-sample steps
 * and coefficients, and releaseEnvelope switches the stage. envelopeBlock advances the level
 * sample by sample and may cross several stages within one block. Level and stage carry over in
 * the Envelope between blocks.
 */
#include "synth/envelope.h"

#include <algorithm>
#include <cmath>

namespace orvane::synth {
namespace {

// Per-sample factor that shrinks a distance by 60 dB in `seconds`.
float coefficientFor(float seconds, float sampleRate) {
    // At least one sample: a zero time gives exp(-6.9), about 0.001, so the full 60 dB happens in
    // one step. 0.2 s at 44,100 Hz is 8820 samples, giving a coefficient of about 0.999217.
    const float samples = std::max(1.0f, seconds * sampleRate);
    return std::exp(-6.907755f / samples);  // ln(1000)
}

}  // namespace

Envelope startEnvelope(const Adsr& adsr, float sampleRate) {
    Envelope env;
    env.sustain = std::clamp(adsr.sustain, 0.0f, 1.0f);
    // 5 ms at 44,100 Hz is 220.5 samples, giving a step of about 0.004535.
    env.attackStep = 1.0f / std::max(1.0f, adsr.attack * sampleRate);
    env.decayCoef = coefficientFor(adsr.decay, sampleRate);
    env.releaseCoef = coefficientFor(adsr.release, sampleRate);
    return env;
}

void releaseEnvelope(Envelope& env) {
    // Done stays Done, so a late release cannot restart a finished note.
    if (env.stage != EnvelopeStage::Done) env.stage = EnvelopeStage::Release;
}

void envelopeBlock(Envelope& env, float* out, int n) {
    float level = env.level;
    int i = 0;
    // Each stage runs as its own plain loop until it ends or the block does.
    while (i < n) {
        switch (env.stage) {
        case EnvelopeStage::Attack:
            while (i < n && level < 1.0f) {
                level = std::min(1.0f, level + env.attackStep);
                out[i++] = level;
            }
            // The stage changes only when the level has reached 1; otherwise the block ended
            // mid-attack and the next call continues it.
            if (level >= 1.0f) env.stage = EnvelopeStage::Decay;
            break;
        case EnvelopeStage::Decay:
            while (i < n && level - env.sustain > ENVELOPE_FLOOR) {
                level = env.sustain + (level - env.sustain) * env.decayCoef;
                out[i++] = level;
            }
            if (level - env.sustain <= ENVELOPE_FLOOR) {
                level = env.sustain;
                // A sustain at or below the floor ends the note after the decay instead of
                // sustaining silence.
                env.stage = env.sustain > ENVELOPE_FLOOR ? EnvelopeStage::Sustain : EnvelopeStage::Done;
            }
            break;
        case EnvelopeStage::Sustain:
            while (i < n) out[i++] = level;
            break;
        case EnvelopeStage::Release:
            while (i < n && level > ENVELOPE_FLOOR) {
                level *= env.releaseCoef;
                out[i++] = level;
            }
            if (level <= ENVELOPE_FLOOR) env.stage = EnvelopeStage::Done;
            break;
        case EnvelopeStage::Done:
            // Pins the level to 0 so a later call starts from silence.
            level = 0.0f;
            while (i < n) out[i++] = 0.0f;
            break;
        }
    }
    env.level = level;
}

}  // namespace orvane::synth
