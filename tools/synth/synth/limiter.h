// The master limiter: a look-ahead peak limiter over the whole rendered song. The gain needed
// at each frame (ceiling / peak of its two channels, at most 1) is turned into a smooth gain
// that is already down to it when the peak arrives: a running minimum over the look-ahead
// window, averaged over the same window (every value averaged is at most the gain the peak
// needs, so the average is too), then a release that may only rise slowly. No sample leaves
// above the ceiling; quiet passages pass untouched.
#pragma once

#include <span>

namespace orvane::synth {

struct LimiterSettings {
    float ceiling = 0.891f;  // -1 dBFS: headroom for the codec's overshoot on decoding
    float lookaheadSeconds = 0.005f;
    float releaseSeconds = 0.15f;  // time constant of the gain's recovery
};

// interleaved: left, right, left, right... limited in place.
void limitStereo(std::span<float> interleaved, float sampleRate, const LimiterSettings& settings = {});

}  // namespace orvane::synth
