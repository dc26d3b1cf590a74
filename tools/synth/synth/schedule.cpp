/*
 * Lays the song's sections end to end in steps and turns every track line into note events at
 * absolute frames. scheduleSong walks the sections with a running step count, sets framesPerStep
 * first, then calls scheduleTrack for each track line, which appends to the shared note list. The
 * notes are then sorted by start and seeded. rampAt also gives the renderer its section fades.
 */
#include "synth/schedule.h"

#include <algorithm>
#include <cmath>

namespace orvane::synth {
namespace {

// Notes of one track line across its section: items in turn, started over until the section
// is full; notes past the section's end are dropped, notes inside it keep their length.
void scheduleTrack(const Song& song, const TrackLine& track, std::int64_t firstStep, int sectionSteps, int barSteps,
                   const SectionSpan& span, const Schedule& schedule, std::vector<NoteEvent>& out) {
    const Instrument& instrument = song.instruments[static_cast<std::size_t>(track.instrument)];
    const auto frameOf = [&](std::int64_t step) {
        return static_cast<std::int64_t>(std::llround(static_cast<double>(step) * schedule.framesPerStep));
    };
    int at = 0;
    // Items wrap back to the first, so a section longer than its items repeats them; the loop
    // stops once the step count reaches the section length, so the last item may be cut short.
    for (std::size_t item = 0; at < sectionSteps; item = (item + 1) % track.items.size()) {
        const SequenceItem& entry = track.items[item];
        const Pattern* pattern = entry.pattern >= 0 ? &song.patterns[static_cast<std::size_t>(entry.pattern)] : nullptr;
        const int length = pattern != nullptr ? pattern->steps : barSteps;  // '.' rests one bar
        if (pattern != nullptr) {
            for (const PatternNote& note : pattern->notes) {
                // Only the start is tested: a note at step 15 of a 16-step section stays, and its
                // gate may run past the section's end.
                if (at + note.step >= sectionSteps) continue;
                const std::int64_t step = firstStep + at + note.step;
                NoteEvent event;
                event.instrument = track.instrument;
                event.line = track.line;
                event.start = frameOf(step);
                // The gate is a difference of two rounded frames, so back-to-back notes meet
                // exactly; at 5250 frames per step a two-step note from step 3 covers
                // 15750..26250.
                event.gate = frameOf(step + note.length) - event.start;
                event.pitch = static_cast<float>((note.pitch < 0 ? instrument.note : note.pitch) + entry.transpose);
                event.level = static_cast<float>(note.velocity) / 100.0f;
                event.rampStart = span.start;
                event.rampEnd = span.end;
                event.gain = track.gain;
                event.cutoff = track.cutoff;
                out.push_back(event);
            }
        }
        at += length;
    }
}

}  // namespace

float rampAt(const Ramp& ramp, std::int64_t start, std::int64_t end, std::int64_t frame) {
    // At or before start the ramp gives from, and a zero-length span past its start gives to;
    // halfway through 0..5250, at frame 2625, a 0..1 ramp gives 0.5.
    if (frame <= start || end <= start) return frame <= start ? ramp.from : ramp.to;
    if (frame >= end) return ramp.to;
    const double t = static_cast<double>(frame - start) / static_cast<double>(end - start);
    return static_cast<float>(ramp.from + (ramp.to - ramp.from) * t);
}

Schedule scheduleSong(const Song& song, int sampleRate) {
    Schedule schedule;
    // At tempo 126, 4 steps per beat and 44100 Hz this is 60 / 504 x 44100 = 5250.
    schedule.framesPerStep = 60.0 / (static_cast<double>(song.tempo) * song.stepsPerBeat) * sampleRate;
    std::int64_t step = 0;
    for (const Section& section : song.sections) {
        const int barSteps = section.beatsPerBar * song.stepsPerBeat;
        const int sectionSteps = section.bars * barSteps;
        SectionSpan span;
        span.start = std::llround(static_cast<double>(step) * schedule.framesPerStep);
        span.end = std::llround(static_cast<double>(step + sectionSteps) * schedule.framesPerStep);
        span.gain = section.gain;
        for (const TrackLine& track : section.tracks)
            scheduleTrack(song, track, step, sectionSteps, barSteps, span, schedule, schedule.notes);
        schedule.sections.push_back(span);
        step += sectionSteps;
    }
    schedule.endFrame = schedule.sections.empty() ? 0 : schedule.sections.back().end;
    std::stable_sort(schedule.notes.begin(), schedule.notes.end(),
                     [](const NoteEvent& a, const NoteEvent& b) { return a.start < b.start; });
    // Seeds from the note's place in the song: the same song always draws the same noise.
    std::uint32_t seed = 0x2545f491u;
    for (NoteEvent& note : schedule.notes) {
        // A linear congruential step per note in sorted order; or-ing in 1 keeps every seed odd,
        // so never 0.
        seed = seed * 1664525u + 1013904223u;
        note.seed = seed | 1u;
    }
    return schedule;
}

}  // namespace orvane::synth
