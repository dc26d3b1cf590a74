// The oscillators: pitch (counted zero crossings of a rendered second), the pulse width and
// zero mean of the square, the fast sine against std::sin, and band-limiting: a high saw's
// energy away from its harmonics (aliases folded back from above Nyquist) against the plain saw.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "synth/oscillator.h"

namespace orvane::synth {
namespace {

constexpr int RATE = 44100;

std::vector<float> render(Wave wave, double frequency, float pulseWidth = 0.5f, int samples = RATE) {
    std::vector<float> out(static_cast<std::size_t>(samples), 0.0f);
    OscillatorState osc;
    NoiseState noise;
    addWave(wave, osc, noise, static_cast<float>(frequency / RATE), pulseWidth, 1.0f, 1.0f, out.data(), samples);
    return out;
}

int risingZeroCrossings(const std::vector<float>& x) {
    int count = 0;
    for (std::size_t i = 1; i < x.size(); ++i)
        if (x[i - 1] < 0.0f && x[i] >= 0.0f) ++count;
    return count;
}

TEST(SynthOscillator, ASecondHasOneRisingZeroCrossingPerCycle) {
    for (const Wave wave : {Wave::Sine, Wave::Saw, Wave::Square}) {
        for (const double frequency : {55.0, 440.0, 1234.0, 5000.0}) {
            const std::vector<float> x = render(wave, frequency);
            EXPECT_NEAR(risingZeroCrossings(x), frequency, 1.0)
                << "wave " << static_cast<int>(wave) << " at " << frequency << " Hz";
        }
    }
}

TEST(SynthOscillator, SquareSpendsThePulseWidthHighAndHasNoDc) {
    for (const float pulseWidth : {0.1f, 0.3f, 0.5f, 0.75f}) {
        const std::vector<float> x = render(Wave::Square, 100.0, pulseWidth);  // 441 samples a cycle
        // With the mean taken off the levels are 2 - 2 pw and -2 pw; halfway is 1 - 2 pw.
        const float halfway = 1.0f - 2.0f * pulseWidth;
        double mean = 0.0;
        int high = 0;
        for (const float v : x) {
            mean += v;
            if (v > halfway) ++high;
        }
        EXPECT_NEAR(mean / RATE, 0.0, 1e-3) << pulseWidth;
        EXPECT_NEAR(static_cast<double>(high) / RATE, pulseWidth, 0.01) << pulseWidth;
    }
}

TEST(SynthOscillator, FastSineMatchesStdSin) {
    double worst = 0.0;
    for (int i = 0; i < 100000; ++i) {
        const float phase = static_cast<float>(i) / 100000.0f;
        const double exact = std::sin(2.0 * std::numbers::pi * phase);
        worst = std::max(worst, std::fabs(sineOfPhase(phase) - exact));
    }
    EXPECT_LT(worst, 1e-5);
}

// Share of the signal's energy that is not at a harmonic of `frequency`: with a whole number
// of cycles in the window every harmonic sits on an exact DFT bin, so this is aliasing.
double inharmonicShare(const std::vector<float>& x, int frequency) {
    double total = 0.0;
    for (const float v : x) total += static_cast<double>(v) * v;
    double harmonic = 0.0;
    const double n = static_cast<double>(x.size());
    for (int k = frequency; k < RATE / 2; k += frequency) {
        double re = 0.0, im = 0.0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            const double angle = 2.0 * std::numbers::pi * k * static_cast<double>(i) / RATE;
            re += x[i] * std::cos(angle);
            im -= x[i] * std::sin(angle);
        }
        harmonic += 2.0 * (re * re + im * im) / n;  // both the bin and its mirror image
    }
    return 1.0 - harmonic / total;
}

TEST(SynthOscillator, HighSawKeepsItsEnergyOnItsHarmonics) {
    constexpr int FREQUENCY = 3001;  // 7 harmonics under Nyquist; all others fold back
    const std::vector<float> polyBlep = render(Wave::Saw, FREQUENCY);
    std::vector<float> naive(RATE, 0.0f);
    OscillatorState osc;
    addNaiveSaw(osc, static_cast<float>(FREQUENCY) / RATE, 1.0f, naive.data(), RATE);

    const double naiveAliases = inharmonicShare(naive, FREQUENCY);
    const double polyBlepAliases = inharmonicShare(polyBlep, FREQUENCY);
    EXPECT_GT(naiveAliases, 0.02);  // the measure sees the plain saw's aliasing
    EXPECT_LT(polyBlepAliases, naiveAliases / 10.0);
}

}  // namespace
}  // namespace orvane::synth
