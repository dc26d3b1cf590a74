#include "synth/oscillator.h"

namespace orvane::synth {
namespace {

// The PolyBLEP residual: a band-limited step minus the naive one, non-zero within one sample
// either side of a discontinuity at phase 0. t is the phase, dt the increment.
inline float polyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

inline float wrap(float phase) { return phase >= 1.0f ? phase - 1.0f : phase; }

struct SineWave {
    static float sample(float phase, float, float) { return sineOfPhase(phase); }
};
struct SawWave {
    static float sample(float phase, float dt, float) { return 2.0f * phase - 1.0f - polyBlep(phase, dt); }
};
struct SquareWave {
    // High for the first pulseWidth of the cycle; the rising edge at 0 and the falling one at
    // pulseWidth each get their correction. The mean 2 pulseWidth - 1 is taken off, so narrow
    // pulses carry no DC into the mix.
    static float sample(float phase, float dt, float pulseWidth) {
        const float naive = phase < pulseWidth ? 1.0f : -1.0f;
        return naive - (2.0f * pulseWidth - 1.0f) + polyBlep(phase, dt) - polyBlep(wrap(phase + 1.0f - pulseWidth), dt);
    }
};

template <class W>
void addPeriodic(OscillatorState& osc, float increment, float pulseWidth, float a0, float a1, float* out, int n) {
    float phase = osc.phase;
    const float step = n > 0 ? (a1 - a0) / static_cast<float>(n) : 0.0f;
    for (int i = 0; i < n; ++i) {
        out[i] += (a0 + step * static_cast<float>(i)) * W::sample(phase, increment, pulseWidth);
        phase = wrap(phase + increment);
    }
    osc.phase = phase;
}

void addNoise(NoiseState& noise, float a0, float a1, float* out, int n) {
    std::uint32_t s = noise.state;
    const float step = n > 0 ? (a1 - a0) / static_cast<float>(n) : 0.0f;
    for (int i = 0; i < n; ++i) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // The word as a signed value scaled to -1..1.
        const float white = static_cast<float>(static_cast<std::int32_t>(s)) * (1.0f / 2147483648.0f);
        out[i] += (a0 + step * static_cast<float>(i)) * white;
    }
    noise.state = s;
}

}  // namespace

float sineOfPhase(float phase) {
    // Fold to q in -0.25..0.25 with sin(2 pi phase) = sin(2 pi q), then a Taylor polynomial.
    float q = phase - 0.5f;  // sin(2 pi phase) = -sin(2 pi q)
    if (q > 0.25f) q = 0.5f - q;
    if (q < -0.25f) q = -0.5f - q;
    const float x = -6.28318530718f * q;
    const float x2 = x * x;
    return x * (1.0f + x2 * (-1.0f / 6.0f + x2 * (1.0f / 120.0f + x2 * (-1.0f / 5040.0f + x2 * (1.0f / 362880.0f)))));
}

void addWave(Wave wave, OscillatorState& osc, NoiseState& noise, float increment, float pulseWidth,
             float amplitudeStart, float amplitudeEnd, float* out, int n) {
    switch (wave) {
    case Wave::None: break;
    case Wave::Sine: addPeriodic<SineWave>(osc, increment, pulseWidth, amplitudeStart, amplitudeEnd, out, n); break;
    case Wave::Saw: addPeriodic<SawWave>(osc, increment, pulseWidth, amplitudeStart, amplitudeEnd, out, n); break;
    case Wave::Square: addPeriodic<SquareWave>(osc, increment, pulseWidth, amplitudeStart, amplitudeEnd, out, n); break;
    case Wave::Noise: addNoise(noise, amplitudeStart, amplitudeEnd, out, n); break;
    }
}

void addNaiveSaw(OscillatorState& osc, float increment, float amplitude, float* out, int n) {
    float phase = osc.phase;
    for (int i = 0; i < n; ++i) {
        out[i] += amplitude * (2.0f * phase - 1.0f);
        phase = wrap(phase + increment);
    }
    osc.phase = phase;
}

}  // namespace orvane::synth
