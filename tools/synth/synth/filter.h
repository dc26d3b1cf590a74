// The resonant state-variable filter (topology-preserving transform, trapezoidal integrators):
// 12 dB per octave, stable under fast cut-off changes, so envelopes and LFOs may move it every
// control block. Signals are mono float blocks filtered in place.
#pragma once

#include <cstdint>

namespace orvane::synth {

enum class FilterMode : std::uint8_t { Off, LowPass, HighPass, BandPass };

struct FilterCoefficients {
    float g = 0.0f;   // tan(pi * cutoff / sample rate)
    float k = 2.0f;   // damping, 2 (no resonance) down to near 0 (self-oscillation)
    float a1 = 1.0f;  // 1 / (1 + g (g + k))
    float a2 = 0.0f;  // g a1
    float a3 = 0.0f;  // g a2
};

struct FilterState {
    float ic1 = 0.0f;  // the two integrators' states
    float ic2 = 0.0f;
};

// cutoffHz is clamped to 10 Hz .. 0.45 x sampleRate; resonance 0..1 (1 rings for a long time
// but stays stable).
FilterCoefficients filterCoefficients(float cutoffHz, float resonance, float sampleRate);

void filterBlock(FilterMode mode, const FilterCoefficients& c, FilterState& state, float* io, int n);

}  // namespace orvane::synth
