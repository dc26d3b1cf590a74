// Rendering a song: where notes land (steps to frames, looping items, rests, transposition,
// the sections one after another), silence before a note and after a fade, the sidechain's
// pull, the output's length, and determinism: the same song gives the same samples and the
// same Ogg bytes. Also the demo's own theme: its sections fall on the camera cuts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <variant>

#include "synth/encode.h"
#include "synth/render.h"
#include "synth/schedule.h"
#include "synth/song.h"

namespace orvane::synth {
namespace {

Song songOf(const std::string& text) {
    auto result = parseSong(text);
    if (const auto* error = std::get_if<SongError>(&result)) {
        ADD_FAILURE() << error->line << ":" << error->column << ": " << error->message;
        return {};
    }
    return std::get<Song>(std::move(result));
}

// 120 bpm, four steps a beat: a step is 0.125 s, 5512.5 frames.
TEST(SynthSchedule, NotesLandOnTheirSteps) {
    const Song song = songOf(R"(
song tempo=120
instrument a { note=A2 }
instrument b { }
pattern three { C4 - x }
pattern one { E4:6@50 }
section first bars=1 beats_per_bar=2 {
  a three+2                 # from steps 0, 3 and 6 of 8: looped, cut at the bar's end
}
section second bars=2 {
  b . one-12 gain=1..0.5    # a rest bar, then the pattern from step 16 of the section
}
)");
    const Schedule schedule = scheduleSong(song, 44100);
    EXPECT_DOUBLE_EQ(schedule.framesPerStep, 5512.5);
    ASSERT_EQ(schedule.sections.size(), 2u);
    EXPECT_EQ(schedule.sections[0].end, 44100);  // 8 steps
    EXPECT_EQ(schedule.sections[1].start, 44100);
    EXPECT_EQ(schedule.endFrame, 44100 * 5);  // 8 + 32 steps

    struct Expected {
        int instrument;
        std::int64_t start;
        std::int64_t gate;
        float pitch;
        float level;
    };
    // Step s starts at frame round(5512.5 s), halves away from zero.
    const Expected expected[] = {
        {0, 0, 11025, 62.0f, 1.0f},                                       // C4 held two steps, up 2
        {0, 11025, 5513, 47.0f, 1.0f},                                    // x: A2 (45) up 2
        {0, 16538, 11025, 62.0f, 1.0f},                                   // the pattern again from step 3
        {0, 27563, 5512, 47.0f, 1.0f},   {0, 33075, 11025, 62.0f, 1.0f},  // and from step 6; its 'x' at step 8 is cut
        {1, 132300, 33075, 52.0f, 0.5f},  // step 8 + 16: E4:6 down an octave, velocity 50
    };
    ASSERT_EQ(schedule.notes.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const NoteEvent& note = schedule.notes[i];
        EXPECT_EQ(note.instrument, expected[i].instrument) << i;
        EXPECT_EQ(note.start, expected[i].start) << i;
        EXPECT_EQ(note.gate, expected[i].gate) << i;
        EXPECT_EQ(note.pitch, expected[i].pitch) << i;
        EXPECT_EQ(note.level, expected[i].level) << i;
    }
    const NoteEvent& last = schedule.notes.back();
    EXPECT_EQ(last.rampStart, 44100);
    EXPECT_EQ(last.rampEnd, 44100 * 5);
    EXPECT_FLOAT_EQ(rampAt(last.gain, last.rampStart, last.rampEnd, 44100 * 3), 0.75f);
}

float peakBetween(const std::vector<float>& pcm, double fromSeconds, double toSeconds) {
    float peak = 0.0f;
    const auto from = static_cast<std::size_t>(fromSeconds * SAMPLE_RATE) * 2;
    const auto to = std::min(pcm.size(), static_cast<std::size_t>(toSeconds * SAMPLE_RATE) * 2);
    for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::fabs(pcm[i]));
    return peak;
}

TEST(SynthRender, SilentUntilTheFirstNoteAndAfterTheFade) {
    // 120 bpm: the note starts at step 3 (0.375 s); the fade ends with the section at 2 s.
    const Song song = songOf(R"(
song tempo=120 tail=0.5
instrument tone { wave=sine attack=0 release=0.01 }
pattern p { . . . A4:13 }
section s bars=1 gain=1..0 { tone p }
)");
    const std::vector<float> pcm = renderSong(song);
    ASSERT_EQ(pcm.size(), static_cast<std::size_t>(SAMPLE_RATE * 2.5) * 2);
    // Step 3 starts at frame round(3 x 5512.5) = 16538, where the sine starts from phase 0.
    // Silence is below -180 dB: the effects keep a tiny constant circulating against denormals.
    constexpr std::size_t START = 16538;
    for (std::size_t i = 0; i <= 2 * START + 1; ++i) ASSERT_LT(std::fabs(pcm[i]), 1e-9f) << i;
    EXPECT_GT(std::fabs(pcm[2 * (START + 2)]), 0.01f);
    EXPECT_GT(peakBetween(pcm, 0.4, 0.6), 0.2f);
    EXPECT_EQ(peakBetween(pcm, 2.0, 2.5), 0.0f);
}

TEST(SynthRender, TheSidechainPullsDuckedInstrumentsDown) {
    const Song song = songOf(R"(
song tempo=120 gain=1
instrument pad { wave=sine attack=0 duck=0.8 duck_release=0.25 }
instrument kick { wave=sine gain=0 sidechain=1 }
pattern held steps=16 { A4:16 }
pattern beat { . . . . x . . . . . . . . . . . }
section s { pad held
  kick beat }
)");
    const std::vector<float> pcm = renderSong(song);
    // The kick lands at 0.5 s: 4 ms later the pad is down to 1 - 0.8, back in full by 0.8 s.
    EXPECT_NEAR(peakBetween(pcm, 0.40, 0.49), 0.5f, 0.02f);
    EXPECT_NEAR(peakBetween(pcm, 0.5045, 0.507), 0.5f * 0.2f, 0.015f);
    EXPECT_NEAR(peakBetween(pcm, 0.80, 0.90), 0.5f, 0.02f);
}

// Every kind of sound the synthesiser makes, briefly: noise, unison, drums, filters, the
// delay, the reverb and the limiter working hard.
constexpr const char* EVERYTHING = R"(
song tempo=140 gain=2 tail=1
delay time=3 feedback=0.6
reverb size=0.9
instrument kick { wave=sine note=A1 pitch_env=36 noise=0.3 noise_decay=0.01 decay=0.4 sustain=0 drive=1 sidechain=1 }
instrument hat { wave=noise filter=highpass cutoff=8000 decay=0.05 sustain=0 pan=0.4 }
instrument lead { wave=saw unison=7 spread=30 filter=lowpass cutoff=900 resonance=0.6 filter_env=3
                  lfo_pitch=20 delay=0.5 reverb=0.5 duck=0.5 }
instrument pulse { wave=square pw=0.2 lfo_pw=0.1 wave2=sine semi2=-12 filter=bandpass cutoff=1200 pan=-0.5 }
pattern beat { x . x@70 . x . . x }
pattern tune { A4 - C5 . E5@120 - - G5:3 }
section a bars=2 {
  kick beat
  hat beat+7
  lead tune tune+5
  pulse tune-12
}
)";

TEST(SynthRender, SameSongSameSamplesAndSameOggBytes) {
    const Song song = songOf(EVERYTHING);
    const std::vector<float> first = renderSong(song);
    const std::vector<float> second = renderSong(song);
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
    EXPECT_GT(peakBetween(first, 0.0, 1.0), 0.5f);
    EXPECT_LE(peakBetween(first, 0.0, 10.0), 0.891f);  // gain=2: the limiter's ceiling holds

    const std::vector<std::byte> ogg = encodeOggVorbis(first, SAMPLE_RATE);
    EXPECT_EQ(ogg, encodeOggVorbis(second, SAMPLE_RATE));
}

// The theme is written for the demo's timeline: two cuts, 145 seconds.
TEST(SynthTheme, SectionsFallOnTheCameraCutsAndTheMusicEndsInTime) {
    const auto path = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "content" / "music" /
                      "orvane_theme.song";
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    std::stringstream text;
    text << in.rdbuf();
    const Song song = songOf(text.str());
    const Schedule schedule = scheduleSong(song, SAMPLE_RATE);
    const auto startsNear = [&](double seconds) {
        for (const SectionSpan& span : schedule.sections)
            if (std::fabs(static_cast<double>(span.start) / SAMPLE_RATE - seconds) < 0.06) return true;
        return false;
    };
    EXPECT_TRUE(startsNear(57.96));
    EXPECT_TRUE(startsNear(96.0));
    const double end = static_cast<double>(schedule.endFrame) / SAMPLE_RATE + song.tail;
    EXPECT_GT(end, 130.0);
    EXPECT_LT(end, 143.0);
    EXPECT_EQ(schedule.sections.back().gain.to, 0.0f);  // it fades out rather than stopping
}

}  // namespace
}  // namespace orvane::synth
