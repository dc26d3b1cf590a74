// The song text: what a small song parses to (notes from holds, lengths and velocities, 'x'
// steps, transposed and repeated items, rests, ramps, padded lanes), note names, and a table
// of broken songs, each with the line and column of its error.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "synth/song.h"

namespace orvane::synth {
namespace {

// Returns the parsed Song, or reports the SongError as a test failure and returns a default Song,
// so later checks fail on empty data instead of throwing from std::get. The reference may point
// into result, so each test keeps the variant in a named local for as long as it uses the song.
const Song& parsed(const std::variant<Song, SongError>& result) {
    if (const auto* error = std::get_if<SongError>(&result))
        ADD_FAILURE() << error->line << ":" << error->column << ": " << error->message;
    // A function-local static, so the reference returned for a failed parse stays valid after the
    // call.
    static const Song empty;
    return std::holds_alternative<Song>(result) ? std::get<Song>(result) : empty;
}

// Covers comments at the start and end of a line, every kind of statement, an instrument spread
// over lines and a pattern of two lanes. Bar lines take no step: each lane of tune has eight steps
// between its '|' marks.
constexpr const char* SMALL_SONG = R"(# a comment line
song tempo=128 steps_per_beat=4 beats_per_bar=3 gain=0.5 tail=2   # trailing comment
delay time=2 feedback=0.5
reverb size=0.3

instrument lead {
  wave=square pw=0.25 unison=3 spread=10
  filter=lowpass cutoff=800 note=F#3
}
instrument drum { wave=noise }

pattern tune {
  C4 - - . | F#3@80 . Bb2:5 .
  x  . . . | . . .  .
}
)";

TEST(SynthSongParser, ReadsASmallSong) {
    // Appends a second pattern whose one-step lane is padded by steps=8, and a section whose first
    // track mixes a transposed item, a rest and a repeated item with ramps.
    const std::string text = std::string(SMALL_SONG) + R"(
pattern pad steps=8 {
  A3:8
}
section one bars=2 beats_per_bar=2 gain=0..1 {
  lead tune+2 . pad-12*2 gain=0.5..1 cutoff=-1
  drum pad
}
)";
    // Kept in a local because parsed may return a reference into it.
    const auto result = parseSong(text);
    const Song& song = parsed(result);
    ASSERT_EQ(song.instruments.size(), 2u);
    EXPECT_EQ(song.tempo, 128.0f);
    EXPECT_EQ(song.beatsPerBar, 3);
    EXPECT_EQ(song.delay.timeSteps, 2.0f);
    EXPECT_EQ(song.reverb.size, 0.3f);
    const Instrument& lead = song.instruments[0];
    EXPECT_EQ(lead.wave, Wave::Square);
    EXPECT_EQ(lead.unison, 3);
    EXPECT_EQ(lead.filter, FilterMode::LowPass);
    EXPECT_EQ(lead.note, 54);  // F#3
    EXPECT_EQ(song.instruments[1].wave, Wave::Noise);
    EXPECT_EQ(song.instruments[1].gain, 0.5f);  // the default

    ASSERT_EQ(song.patterns.size(), 2u);
    const Pattern& tune = song.patterns[0];
    EXPECT_EQ(tune.steps, 8);
    // The order is lane by lane, not by step: the three notes of the first lane come before the
    // 'x' of the second, although that 'x' sits on step 0.
    ASSERT_EQ(tune.notes.size(), 4u);
    const auto expectNote = [](const PatternNote& n, int step, int length, int pitch, int velocity) {
        EXPECT_EQ(n.step, step);
        EXPECT_EQ(n.length, length);
        EXPECT_EQ(n.pitch, pitch);
        EXPECT_EQ(n.velocity, velocity);
    };
    // The '.' at step 3 ends the hold, so the length is 1 + 2 = 3 steps.
    expectNote(tune.notes[0], 0, 3, 60, 100);  // C4 held by two '-'
    // Step 4, not 5: the '|' between step 3 and F#3 takes no step.
    expectNote(tune.notes[1], 4, 1, 54, 80);   // F#3@80
    // From step 6 a length of 5 runs to step 11, past the eight steps, and the parser keeps it as
    // given.
    expectNote(tune.notes[2], 6, 5, 46, 100);  // Bb2:5, longer than the pattern
    // Pitch -1 marks the instrument's own note; with no '@' the velocity is 100.
    expectNote(tune.notes[3], 0, 1, -1, 100);  // x: the instrument's note
    EXPECT_EQ(song.patterns[1].steps, 8);      // steps=8 pads the one-step lane

    ASSERT_EQ(song.sections.size(), 1u);
    const Section& one = song.sections[0];
    EXPECT_EQ(one.bars, 2);
    EXPECT_EQ(one.beatsPerBar, 2);
    EXPECT_EQ(one.gain.from, 0.0f);
    EXPECT_EQ(one.gain.to, 1.0f);
    ASSERT_EQ(one.tracks.size(), 2u);
    const TrackLine& track = one.tracks[0];
    // The '*2' on pad-12 becomes two separate items with the same pattern and transposition.
    ASSERT_EQ(track.items.size(), 4u);  // tune+2, a rest, pad-12 twice
    EXPECT_EQ(track.items[0].pattern, 0);
    EXPECT_EQ(track.items[0].transpose, 2);
    // A rest is stored as pattern -1.
    EXPECT_EQ(track.items[1].pattern, -1);
    EXPECT_EQ(track.items[2].pattern, 1);
    EXPECT_EQ(track.items[3].transpose, -12);
    EXPECT_EQ(track.gain.from, 0.5f);
    // A single value without '..' gives a ramp whose two ends are equal.
    EXPECT_EQ(track.cutoff.from, -1.0f);
    EXPECT_EQ(track.cutoff.to, -1.0f);
    EXPECT_EQ(one.tracks[1].instrument, 1);
}

TEST(SynthSongParser, SongsWithoutSettingsTakeTheDefaults) {
    const auto result = parseSong("instrument a { }\npattern p { C4 }\nsection s { a p }\n");
    const Song& song = parsed(result);
    EXPECT_EQ(song.tempo, 126.0f);
    EXPECT_EQ(song.stepsPerBeat, 4);
    ASSERT_EQ(song.sections.size(), 1u);
    EXPECT_EQ(song.sections[0].beatsPerBar, 4);  // the song's, filled in at the end
    EXPECT_EQ(song.sections[0].bars, 1);
}

// Numbers follow C4 = 60 with twelve per octave, so C-1 = 0 and G9 = 127; G#9 and Cb-1 would fall
// outside 0 to 127 and are rejected. Lower-case letters, H, a missing octave and a two-digit
// octave are not notes.
TEST(SynthSongParser, NoteNames) {
    struct Case {
        const char* name;
        int number;  // -1: not a note
    };
    for (const Case& c : {Case{"C4", 60}, Case{"A4", 69}, Case{"C#4", 61}, Case{"Db4", 61}, Case{"B3", 59},
                          Case{"Cb4", 59}, Case{"C-1", 0}, Case{"G9", 127}, Case{"G#9", -1}, Case{"Cb-1", -1},
                          Case{"H4", -1}, Case{"c4", -1}, Case{"C", -1}, Case{"C44", -1}, Case{"C#", -1}}) {
        // noteNumber gives an optional; value_or(-1) folds "not a note" into the table's -1.
        const auto number = noteNumber(c.name);
        EXPECT_EQ(number.value_or(-1), c.number) << c.name;
    }
}

struct ErrorCase {
    const char* what;
    std::string text;
    int line;
    int column;
    // Matched with find, so the error's full message may carry more text around it.
    const char* message;  // a part of the message
};

// A valid head (an instrument 'a' and a pattern 'p') so each case breaks one thing.
const std::string HEAD = "instrument a { }\npattern p { C4 . }\n";

std::vector<ErrorCase> errorCases() {
    return {
        // statements and settings
        {"unknown statement", "tempo 120\n", 1, 1, "expected song, delay, reverb, instrument, pattern or section"},
        {"no sections", HEAD, 3, 1, "the song has no sections"},
        {"settings given twice", "song tempo=120\nsong gain=1\n", 2, 1, "'song' given twice"},
        {"unknown setting", "song speed=120\n", 1, 6, "'song' has no key 'speed'"},
        {"key given twice", "delay time=1 time=2\n", 1, 14, "'time' given twice"},
        {"value missing", "song tempo=\n", 1, 12, "expected a value after 'tempo='"},
        {"not a number", "song tempo=fast\n", 1, 12, "'fast' is not a number"},
        {"out of range", "song tempo=1000\n", 1, 12, "tempo=1000 is out of range (20 to 400)"},
        {"not whole", "song steps_per_beat=2.5\n", 1, 21, "is not a whole number"},
        {"word without '='", "song tempo\n", 1, 6, "expected KEY=VALUE, found 'tempo'"},
        {"brace after settings", "reverb size=1 {\n", 1, 15, "expected KEY=VALUE, found '{'"},

        // instruments
        {"instrument without a name", "instrument {\n}\n", 1, 12, "expected the instrument's name"},
        {"bad instrument name", "instrument 9lives { }\n", 1, 12, "expected the instrument's name"},
        {"instrument without '{'", "instrument a\n  wave=saw\n}\n", 1, 13, "expected '{' to open the instrument"},
        {"instrument defined twice", "instrument a { }\n\ninstrument a { }\n", 3, 12,
         "instrument 'a' is already defined on line 1"},
        {"unknown instrument key", "instrument a {\n  wave=saw cutof=300\n}\n", 2, 12,
         "instruments have no key 'cutof'"},
        {"unknown wave", "instrument a { wave=triangle }\n", 1, 21, "'triangle' is not a wave"},
        {"unknown filter", "instrument a { filter=notch }\n", 1, 23, "'notch' is not a filter"},
        {"bad default note", "instrument a { note=H2 }\n", 1, 21, "'H2' is not a note"},
        {"instrument key out of range", "instrument a {\n  resonance=1.5 }\n", 2, 13,
         "resonance=1.5 is out of range (0 to 1)"},
        {"unison not whole", "instrument a { unison=2.5 }\n", 1, 23, "unison=2.5 is not a whole number"},
        {"instrument never closed", "instrument a {\n  wave=saw\n", 3, 1, "expected KEY=VALUE or '}', found the end"},

        // patterns
        {"unknown step", HEAD + "pattern q {\n  C4 . H4 .\n}\n", 4, 8, "'H4' is not a note or a step"},
        {"hold without a note", HEAD + "pattern q {\n  . - C4 .\n}\n", 4, 5, "'-' has no note to hold"},
        {"hold after an explicit length", HEAD + "pattern q {\n  C4:2 - . .\n}\n", 4, 8,
         "'-' cannot hold a note whose length is given with ':'"},
        {"velocity out of range", HEAD + "pattern q {\n  C4@128 .\n}\n", 4, 6,
         "velocity 128 is out of range (1 to 127)"},
        {"velocity not a number", HEAD + "pattern q {\n  C4@loud .\n}\n", 4, 6, "'loud' is not a whole number"},
        {"length given twice", HEAD + "pattern q {\n  C4:2@90:3 .\n}\n", 4, 10, "the length is given twice"},
        {"lanes of different lengths", HEAD + "pattern q {\n  C4 . . .\n  E4 . .\n}\n", 5, 3,
         "this lane has 3 steps; the pattern's first lane has 4"},
        {"lane longer than steps=", HEAD + "pattern q steps=2 {\n  C4 . .\n}\n", 4, 3,
         "this lane has 3 steps; the pattern has 2"},
        {"pattern without lanes", HEAD + "pattern q {\n}\n", 4, 1, "pattern 'q' has no lanes"},
        {"lane of bar lines only", HEAD + "pattern q {\n  | |\n}\n", 4, 3, "a lane needs at least one step"},
        {"pattern defined twice", HEAD + "pattern p { C4 }\n", 3, 9, "pattern 'p' is already defined on line 2"},
        {"pattern never closed", HEAD + "pattern q {\n  C4 .", 4, 7, "expected '}' to close the pattern"},

        // sections and tracks
        {"unknown instrument in a track", HEAD + "section s {\n  bass p\n}\n", 4, 3, "unknown instrument 'bass'"},
        {"unknown pattern", HEAD + "section s {\n  a p q\n}\n", 4, 7, "unknown pattern 'q'"},
        {"track without patterns", HEAD + "section s {\n  a gain=1\n}\n", 4, 3, "the track plays no patterns"},
        {"bad transposition", HEAD + "section s {\n  a p+x\n}\n", 4, 7, "'x' is not a whole number"},
        {"transposition too far", HEAD + "section s {\n  a p-60\n}\n", 4, 7, "transposition 60 is out of range"},
        {"repeat of zero", HEAD + "section s {\n  a p*0\n}\n", 4, 7, "repeat count 0 is out of range"},
        {"junk after an item", HEAD + "section s {\n  a p*2x\n}\n", 4, 7, "'2x' is not a whole number"},
        {"junk after a name", HEAD + "section s {\n  a p/2\n}\n", 4, 6, "unexpected '/2' after the pattern"},
        {"unknown track key", HEAD + "section s {\n  a p pan=1\n}\n", 4, 7, "tracks have no key 'pan'"},
        {"ramp end out of range", HEAD + "section s {\n  a p gain=0..9\n}\n", 4, 15, "gain 9 is out of range (0 to 4)"},
        {"ramp end missing", HEAD + "section s {\n  a p cutoff=1..\n}\n", 4, 17, "'' is not a number"},
        {"unknown section key", HEAD + "section s tempo=3 {\n}\n", 3, 11, "sections have no key 'tempo'"},
        {"section without '{'", HEAD + "section s bars=2\n{\n}\n", 3, 17, "expected '{' to open the section"},
        {"zero bars", HEAD + "section s bars=0 { }\n", 3, 16, "bars 0 is out of range"},
        {"section never closed", HEAD + "section s {\n  a p", 4, 6, "expected '}' to close the section"},
        {"first error wins", HEAD + "section s {\n  b p\n  a q\n}\n", 4, 3, "unknown instrument 'b'"},
        {"song over an hour", "song tempo=60\n" + HEAD + "section a bars=899 { }\nsection b bars=1 { }\n", 5, 9,
         "the song would last over 3600 seconds by the end of this section"},
    };
}

// An ASSERT here ends the whole test at the first case that parses without error, so the cases
// after it go unchecked. The expected message only has to appear inside the actual message.
TEST(SynthSongParser, ErrorsNameTheLineAndColumn) {
    for (const ErrorCase& c : errorCases()) {
        const auto result = parseSong(c.text);
        const auto* error = std::get_if<SongError>(&result);
        ASSERT_NE(error, nullptr) << c.what;
        EXPECT_EQ(error->line, c.line) << c.what << ": " << error->message;
        EXPECT_EQ(error->column, c.column) << c.what << ": " << error->message;
        EXPECT_NE(error->message.find(c.message), std::string::npos) << c.what << ": " << error->message;
    }
}

}  // namespace
}  // namespace orvane::synth
