// The state-variable filter: pass band, attenuation beyond the cut-off for each mode (12 dB
// per octave), the resonance peak, and stability while the cut-off jumps every block.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "synth/filter.h"
#include "synth/oscillator.h"

namespace orvane::synth {
namespace {

constexpr float RATE = 44100.0f;

// Gain in dB of a steady sine through the filter (the first half second lets it settle).
double gainDb(FilterMode mode, float cutoff, float resonance, double frequency) {
    const int n = static_cast<int>(RATE);
    std::vector<float> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) x[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency * i / RATE));
    std::vector<float> y = x;
    FilterState state;
    filterBlock(mode, filterCoefficients(cutoff, resonance, RATE), state, y.data(), n);
    double in = 0.0, out = 0.0;
    for (int i = n / 2; i < n; ++i) {
        in += static_cast<double>(x[i]) * x[i];
        out += static_cast<double>(y[i]) * y[i];
    }
    return 10.0 * std::log10(out / in);
}

TEST(SynthFilter, PassesItsBandAndCutsBeyondTheCutoff) {
    struct Case {
        FilterMode mode;
        double passFrequency;
        double stopFrequency;  // three octaves from the 1 kHz cut-off
    };
    for (const Case& c : {Case{FilterMode::LowPass, 125.0, 8000.0}, Case{FilterMode::HighPass, 8000.0, 125.0}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        EXPECT_NEAR(gainDb(c.mode, 1000.0f, 0.0f, c.passFrequency), 0.0, 0.5);
        EXPECT_NEAR(gainDb(c.mode, 1000.0f, 0.0f, 1000.0), -6.0, 0.5);  // no resonance: -6 dB at the cut-off
        EXPECT_LT(gainDb(c.mode, 1000.0f, 0.0f, c.stopFrequency), -33.0);
    }
    // Band-pass: the cut-off passes (its gain there is 1/k = 0.5), both sides fall away.
    EXPECT_NEAR(gainDb(FilterMode::BandPass, 1000.0f, 0.0f, 1000.0), -6.0, 0.5);
    EXPECT_LT(gainDb(FilterMode::BandPass, 1000.0f, 0.0f, 8000.0), -17.0);  // 6 dB per octave each side
    EXPECT_LT(gainDb(FilterMode::BandPass, 1000.0f, 0.0f, 125.0), -17.0);
}

TEST(SynthFilter, ResonanceRaisesThePeakAtTheCutoff) {
    const double flat = gainDb(FilterMode::LowPass, 2000.0f, 0.0f, 2000.0);
    const double resonant = gainDb(FilterMode::LowPass, 2000.0f, 0.9f, 2000.0);
    EXPECT_GT(resonant, flat + 15.0);
    EXPECT_LT(gainDb(FilterMode::LowPass, 2000.0f, 0.9f, 16000.0), -30.0);
}

TEST(SynthFilter, StaysBoundedWhileTheCutoffJumpsEveryBlock) {
    FilterState state;
    OscillatorState osc;
    NoiseState noise;
    float peak = 0.0f;
    float block[32];
    for (int b = 0; b < 20000; ++b) {
        std::fill(block, block + 32, 0.0f);
        addWave(Wave::Saw, osc, noise, 0.01f, 0.5f, 1.0f, 1.0f, block, 32);
        const float cutoff = (b % 2 == 0) ? 40.0f : 18000.0f;  // the worst case: full-range jumps
        filterBlock(FilterMode::LowPass, filterCoefficients(cutoff, 1.0f, RATE), state, block, 32);
        for (const float v : block) peak = std::max(peak, std::fabs(v));
    }
    EXPECT_TRUE(std::isfinite(peak));
    EXPECT_LT(peak, 200.0f);
}

}  // namespace
}  // namespace orvane::synth
