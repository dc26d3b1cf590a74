#include "synth/limiter.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>
#include <vector>

namespace orvane::synth {

void limitStereo(std::span<float> interleaved, float sampleRate, const LimiterSettings& settings) {
    const std::size_t frames = interleaved.size() / 2;
    if (frames == 0) return;
    const float ceiling = settings.ceiling;
    const std::size_t window =
        std::max<std::size_t>(1, static_cast<std::size_t>(settings.lookaheadSeconds * sampleRate));

    // The gain each frame needs on its own.
    std::vector<float> gain(frames);
    for (std::size_t f = 0; f < frames; ++f) {
        const float peak = std::max(std::fabs(interleaved[2 * f]), std::fabs(interleaved[2 * f + 1]));
        gain[f] = peak > ceiling ? ceiling / peak : 1.0f;
    }

    // minimum[f] = min of gain[f .. f + window - 1], by a monotonic queue of (frame, gain),
    // written over gain[f] once it has been read.
    std::vector<float>& minimum = gain;
    std::deque<std::pair<std::size_t, float>> queue;
    for (std::size_t f = frames; f-- > 0;) {
        const float g = gain[f];
        while (!queue.empty() && queue.back().second >= g) queue.pop_back();
        queue.emplace_back(f, g);
        while (queue.front().first >= f + window) queue.pop_front();
        minimum[f] = queue.front().second;
    }

    // Average of minimum[f - window + 1 .. f] (frames before the start count as 1), then the
    // release: the gain may fall at once but rises only by the release's time constant. The
    // reduction 1 - gain is what decays, so it keeps its precision all the way back to 0.
    const float keep = std::exp(-1.0f / (settings.releaseSeconds * sampleRate));
    double sum = static_cast<double>(window);
    float reduction = 0.0f;
    for (std::size_t f = 0; f < frames; ++f) {
        sum += minimum[f] - (f >= window ? minimum[f - window] : 1.0f);
        const float average = static_cast<float>(sum / static_cast<double>(window));
        reduction = std::max(reduction * keep, 1.0f - average);
        if (reduction < 1e-6f) reduction = 0.0f;  // under -120 dB: quiet parts pass bit for bit
        const float gain = 1.0f - reduction;
        for (int c = 0; c < 2; ++c) {
            float& sample = interleaved[2 * f + static_cast<std::size_t>(c)];
            // The clamp only catches the last rounding of the running sum.
            sample = std::clamp(sample * gain, -ceiling, ceiling);
        }
    }
}

}  // namespace orvane::synth
