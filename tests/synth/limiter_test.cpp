// The master limiter: no sample above the ceiling whatever comes in (sudden bursts, single
// spikes, full-scale square waves), and material under the ceiling, away from loud parts,
// comes out bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "synth/limiter.h"

namespace orvane::synth {
namespace {

constexpr float RATE = 44100.0f;

// Quiet 220 Hz in both channels, 0.5 of full scale.
std::vector<float> quietSine(int frames) {
    std::vector<float> x(static_cast<std::size_t>(frames) * 2);
    for (int f = 0; f < frames; ++f) {
        const auto v = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * 220.0 * f / RATE));
        x[2 * f] = v;
        x[2 * f + 1] = -v;
    }
    return x;
}

float peakOf(const std::vector<float>& x, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    float peak = 0.0f;
    for (std::size_t i = from; i < std::min(to, x.size()); ++i) peak = std::max(peak, std::fabs(x[i]));
    return peak;
}

TEST(SynthLimiter, NothingLeavesAboveTheCeiling) {
    constexpr int FRAMES = 44100 * 2;
    std::vector<float> x = quietSine(FRAMES);
    // A burst 8 times too loud starting on a single sample, a lone spike, one loud channel.
    for (int f = 20000; f < 30000; ++f) x[2 * f] *= 16.0f, x[2 * f + 1] *= 16.0f;
    x[2 * 50000 + 1] = 40.0f;
    for (int f = 60000; f < 61000; ++f) x[2 * f] = (f / 50) % 2 == 0 ? 3.0f : -3.0f;
    x[0] = -5.0f;  // at the very first frame: no look-ahead before it
    const LimiterSettings settings;
    limitStereo(x, RATE, settings);
    EXPECT_LE(peakOf(x), settings.ceiling);
    EXPECT_GT(peakOf(x, 2 * 20000, 2 * 30000), 0.95f * settings.ceiling);  // limited, not muted
}

TEST(SynthLimiter, QuietMaterialPassesUntouched) {
    const std::vector<float> original = quietSine(44100);
    std::vector<float> x = original;
    limitStereo(x, RATE);
    EXPECT_EQ(x, original);

    // After a loud burst the gain comes back: three seconds later the signal is as it was.
    std::vector<float> burst = quietSine(44100 * 4);
    const std::vector<float> reference = burst;
    for (int f = 1000; f < 2000; ++f) burst[2 * f] *= 4.0f, burst[2 * f + 1] *= 4.0f;
    limitStereo(burst, RATE);
    EXPECT_LT(peakOf(burst, 2 * 2100, 2 * 2200), 0.45f);  // just after it, still held down
    for (std::size_t i = 2 * 44100 * 3; i < burst.size(); ++i) ASSERT_EQ(burst[i], reference[i]) << i;
    // ...and the frames before the burst's look-ahead were not touched either.
    for (std::size_t i = 0; i < 2 * 700; ++i) ASSERT_EQ(burst[i], reference[i]) << i;
}

}  // namespace
}  // namespace orvane::synth
