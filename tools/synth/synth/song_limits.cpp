/*
 * Checks a parsed, scheduled song against the chord and voice limits and returns the first breach
 * with its text line and a message. The chord check runs first, over the patterns; the voice check
 * then sweeps the schedule's notes in start order, keeping a min-heap of sounding notes keyed by
 * end frame and a running weighted voice count.
 */
#include "synth/song_limits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <queue>

namespace orvane::synth {
namespace {

std::optional<SongLimitBreach> chordBreach(const Song& song) {
    for (const Pattern& pattern : song.patterns) {
        std::map<int, int> startsPerStep;
        for (const PatternNote& note : pattern.notes) {
            // Starts are counted per step across all lanes, so a chord's tones add up; the message
            // numbers steps from 1.
            const int count = ++startsPerStep[note.step];
            if (count > CHORD_LIMIT)
                return SongLimitBreach{pattern.line, "pattern '" + pattern.name + "' starts more than " +
                                                         std::to_string(CHORD_LIMIT) + " notes on step " +
                                                         std::to_string(note.step + 1) + " (the chord limit)"};
        }
    }
    return std::nullopt;
}

struct Sounding {
    std::int64_t end;  // frame
    int weight;        // voices it counts as
    bool operator>(const Sounding& other) const { return end > other.end; }
};

}  // namespace

std::optional<SongLimitBreach> findSongLimitBreach(const Song& song, const Schedule& schedule, int sampleRate) {
    if (auto breach = chordBreach(song)) return breach;
    std::priority_queue<Sounding, std::vector<Sounding>, std::greater<>> sounding;  // soonest end on top
    int voices = 0;
    for (const NoteEvent& note : schedule.notes) {  // by start frame
        // Notes ending at or before this start are freed first, so a note starting on the frame
        // another ends does not overlap it.
        while (!sounding.empty() && sounding.top().end <= note.start) {
            voices -= sounding.top().weight;
            sounding.pop();
        }
        const Instrument& instrument = song.instruments[static_cast<std::size_t>(note.instrument)];
        // A note sounds through its gate plus the release rounded up to frames; a release of 0.1 s
        // at 44100 Hz adds 4410.
        const auto release = static_cast<std::int64_t>(std::ceil(static_cast<double>(instrument.amp.release) * sampleRate));
        const int weight = std::max(1, instrument.unison);
        sounding.push({note.start + note.gate + release, weight});
        voices += weight;
        if (voices > VOICE_LIMIT) {
            char at[32];
            std::snprintf(at, sizeof at, "%.2f", static_cast<double>(note.start) / sampleRate);
            return SongLimitBreach{note.line, std::to_string(voices) + " voices sound at once at " + at +
                                                  " s, over the limit of " + std::to_string(VOICE_LIMIT) +
                                                  " (notes held or releasing, each counted unison times)"};
        }
    }
    return std::nullopt;
}

}  // namespace orvane::synth
