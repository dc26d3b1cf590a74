// Runaway songs: a few lines of text can ask for hundreds of notes on one step or thousands of
// voices held at once, and a render that takes hours. `synth` checks a song against these
// limits before rendering (unless --no-limits), far above what real music uses (the theme's
// peak is well under a tenth of them):
//
//   chord     notes starting on one step of one pattern        64
//   voices    notes sounding at once, from their start to the end of their release (a
//             release falls 60 dB in `release` seconds), each counted `unison` times   512
#pragma once

#include <optional>
#include <string>

#include "synth/schedule.h"
#include "synth/song.h"

namespace orvane::synth {

inline constexpr int CHORD_LIMIT = 64;
inline constexpr int VOICE_LIMIT = 512;

struct SongLimitBreach {
    int line = 0;         // of the pattern, or of the track line whose note goes over
    std::string message;  // what is over which limit
};

std::optional<SongLimitBreach> findSongLimitBreach(const Song& song, const Schedule& schedule, int sampleRate);

}  // namespace orvane::synth
