// ADSR envelopes: a linear attack from 0 to 1, an exponential decay towards the sustain level,
// the sustain while the note is held, and an exponential release to silence. Decay and release
// times are the seconds to cover 60 dB of the distance; below -80 dB the envelope ends.
#pragma once

#include <cstdint>

namespace orvane::synth {

struct Adsr {
    float attack = 0.005f;  // seconds
    float decay = 0.2f;     // seconds
    float sustain = 1.0f;   // level, 0..1
    float release = 0.1f;   // seconds
};

enum class EnvelopeStage : std::uint8_t { Attack, Decay, Sustain, Release, Done };

struct Envelope {
    EnvelopeStage stage = EnvelopeStage::Attack;
    float level = 0.0f;
    float sustain = 1.0f;
    float attackStep = 1.0f;   // level added per sample
    float decayCoef = 0.0f;    // distance to sustain kept per sample
    float releaseCoef = 0.0f;  // level kept per sample
};

constexpr float ENVELOPE_FLOOR = 1e-4f;  // -80 dB: the end of a decay to 0 or of the release

Envelope startEnvelope(const Adsr& adsr, float sampleRate);

// The note is let go: the release starts from the present level (also mid-attack).
void releaseEnvelope(Envelope& env);

// Writes the next n levels to out (the level after each sample's step).
void envelopeBlock(Envelope& env, float* out, int n);

}  // namespace orvane::synth
