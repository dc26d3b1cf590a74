/*
 * Implements the state-variable filter. filterCoefficients derives g, k and the a-terms from
 * cut-off and resonance. filterBlock dispatches on the mode to one templated loop, which updates
 * the two integrator states and picks the low, band or high output for each sample. Coefficients
 * may change between blocks while FilterState carries over.
 */
#include "synth/filter.h"

#include <algorithm>
#include <cmath>

namespace orvane::synth {
namespace {

constexpr float PI = 3.14159265358979f;

// The filter's three outputs; the mode picks one before the loop.
struct LowOut {
    static float pick(float, float, float low, float) { return low; }
};
struct HighOut {
    // High = input - k x band - low.
    static float pick(float in, float band, float low, float k) { return in - k * band - low; }
};
struct BandOut {
    static float pick(float, float band, float, float) { return band; }
};

// Templated on the output picker, so the mode is chosen once per block rather than per sample.
template <class Out>
void run(const FilterCoefficients& c, FilterState& state, float* io, int n) {
    float ic1 = state.ic1, ic2 = state.ic2;
    for (int i = 0; i < n; ++i) {
        const float in = io[i];
        const float v3 = in - ic2;
        const float v1 = c.a1 * ic1 + c.a2 * v3;        // band
        const float v2 = ic2 + c.a2 * ic1 + c.a3 * v3;  // low
        // The trapezoidal integrator update: the new state is twice the output minus the old
        // state.
        ic1 = 2.0f * v1 - ic1;
        ic2 = 2.0f * v2 - ic2;
        io[i] = Out::pick(in, v1, v2, c.k);
    }
    state.ic1 = ic1;
    state.ic2 = ic2;
}

}  // namespace

FilterCoefficients filterCoefficients(float cutoffHz, float resonance, float sampleRate) {
    // Keeps the tan argument below 0.45 pi; at 48,000 Hz the cut-off cannot exceed 21,600 Hz.
    const float cutoff = std::clamp(cutoffHz, 10.0f, 0.45f * sampleRate);
    FilterCoefficients c;
    c.g = std::tan(PI * cutoff / sampleRate);
    // resonance 0..1 maps k from 2 down to 0.04, never reaching 0.
    c.k = 2.0f - 1.96f * std::clamp(resonance, 0.0f, 1.0f);
    c.a1 = 1.0f / (1.0f + c.g * (c.g + c.k));
    c.a2 = c.g * c.a1;
    c.a3 = c.g * c.a2;
    return c;
}

void filterBlock(FilterMode mode, const FilterCoefficients& c, FilterState& state, float* io, int n) {
    switch (mode) {
    // Off leaves both io and the state untouched.
    case FilterMode::Off: break;
    case FilterMode::LowPass: run<LowOut>(c, state, io, n); break;
    case FilterMode::HighPass: run<HighOut>(c, state, io, n); break;
    case FilterMode::BandPass: run<BandOut>(c, state, io, n); break;
    }
}

}  // namespace orvane::synth
