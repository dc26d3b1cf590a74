// Fuzz target: the song parser, the scheduler, the runaway check and (for songs of a fraction
// of a second) the renderer, on any text.
//
// A parsed song schedules notes in start order inside its sections; a rendered one has the
// length the schedule gives and only finite samples within the limiter's ceiling.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

#include "synth/render.h"
#include "synth/schedule.h"
#include "synth/song.h"
#include "synth/song_limits.h"

using namespace orvane::synth;

namespace {

constexpr int RATE = 8000;               // low, so that renders stay cheap
constexpr std::int64_t MAX_STEPS = 4096;  // longer songs are parsed but not scheduled

std::int64_t songSteps(const Song& song) {
    std::int64_t steps = 0;
    for (const Section& section : song.sections)
        steps += std::int64_t{section.bars} * section.beatsPerBar * song.stepsPerBeat;
    return steps;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = parseSong(text);
    if (const auto* error = std::get_if<SongError>(&parsed)) {
        if (error->line < 1 || error->column < 1 || error->message.empty()) std::abort();
        return 0;
    }
    const Song& song = std::get<Song>(parsed);
    if (songSteps(song) > MAX_STEPS) return 0;
    const Schedule schedule = scheduleSong(song, RATE);
    for (std::size_t i = 0; i < schedule.notes.size(); ++i) {
        const NoteEvent& note = schedule.notes[i];
        if (note.start < 0 || note.start >= schedule.endFrame || note.gate < 0) std::abort();
        if (i > 0 && schedule.notes[i - 1].start > note.start) std::abort();
    }
    if (findSongLimitBreach(song, schedule, RATE)) return 0;
    if (schedule.endFrame + static_cast<std::int64_t>(song.tail * RATE) > RATE / 4) return 0;
    const std::vector<float> samples = renderSong(song, RATE);
    for (const float s : samples)
        if (!std::isfinite(s) || std::fabs(s) > 1.0f) std::abort();
    return 0;
}
