// Renders a song to stereo PCM: the notes of the schedule as voices into one bus per
// instrument, each bus ducked by the sidechain, levelled, panned and sent to the delay and the
// reverb; the master gets a DC-blocking high-pass, the section fades and the song gain, then
// the limiter. Deterministic: the same song and rate give the same samples on every run.
#pragma once

#include <functional>
#include <vector>

#include "synth/song.h"

namespace orvane::synth {

constexpr int SAMPLE_RATE = 44100;

// Called now and then with the fraction done, 0..1.
using Progress = std::function<void(double fraction)>;

// Interleaved left/right floats, -1..1, of the song's sections plus its tail.
std::vector<float> renderSong(const Song& song, int sampleRate = SAMPLE_RATE, const Progress& progress = {});

}  // namespace orvane::synth
