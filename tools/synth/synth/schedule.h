// The arrangement laid out in time: every note of the song with its first frame, how many
// frames it is held, its pitch and level, and the section ramps that shape it. Frames count
// from the song's first sample; a step starts at round(step x seconds per step x rate), so
// long songs do not drift.
#pragma once

#include <cstdint>
#include <vector>

#include "synth/song.h"

namespace orvane::synth {

struct NoteEvent {
    int instrument = 0;
    int line = 0;                // the track line of the song text that plays it
    std::int64_t start = 0;      // frame
    std::int64_t gate = 0;       // frames held before the release starts
    float pitch = 60.0f;         // MIDI note, transposition included
    float level = 1.0f;          // velocity / 100
    std::int64_t rampStart = 0;  // the section's first and end frames, for the ramps
    std::int64_t rampEnd = 0;
    Ramp gain{1.0f, 1.0f};
    Ramp cutoff;             // octaves
    std::uint32_t seed = 1;  // non-zero; fixes the voice's noise and unison phases
};

struct SectionSpan {
    std::int64_t start = 0;  // frames
    std::int64_t end = 0;
    Ramp gain{1.0f, 1.0f};
};

struct Schedule {
    std::vector<NoteEvent> notes;  // by start frame, then in text order
    std::vector<SectionSpan> sections;
    std::int64_t endFrame = 0;  // the end of the last section
    double framesPerStep = 0.0;
};

Schedule scheduleSong(const Song& song, int sampleRate);

// The value of a ramp spanning start..end at `frame` (held at its ends outside).
float rampAt(const Ramp& ramp, std::int64_t start, std::int64_t end, std::int64_t frame);

}  // namespace orvane::synth
