// Band-limited oscillators and the noise source. Signals are mono 32-bit float blocks, full
// scale -1..1; a phase counts cycles in 0..1 and `increment` is frequency / sample rate.
// Saw and square use PolyBLEP: each discontinuity gets a two-sample polynomial correction, so
// high notes keep their harmonics below Nyquist instead of folding back as inharmonic aliases.
#pragma once

#include <cstdint>

namespace orvane::synth {

enum class Wave : std::uint8_t { None, Sine, Saw, Square, Noise };

struct OscillatorState {
    float phase = 0.0f;  // cycles, 0 <= phase < 1
};

// xorshift32; the seed must not be 0. Same seed, same noise.
struct NoiseState {
    std::uint32_t state = 0x9e3779b9u;
};

// sin(2 pi phase) for phase in 0..1, by a degree-9 polynomial (error below 4e-6).
float sineOfPhase(float phase);

// Adds the wave to out[0..n) with its amplitude going linearly from amplitudeStart to
// amplitudeEnd across the block. increment must be below 0.5; pulseWidth (square only) is the
// fraction of the cycle spent high, 0.01..0.99, and the square is shifted to a zero mean.
// Noise ignores phase, increment and pulseWidth.
void addWave(Wave wave, OscillatorState& osc, NoiseState& noise, float increment, float pulseWidth,
             float amplitudeStart, float amplitudeEnd, float* out, int n);

// The plain saw with no band-limiting, kept as the reference the tests measure aliasing against.
void addNaiveSaw(OscillatorState& osc, float increment, float amplitude, float* out, int n);

}  // namespace orvane::synth
