// orvane-tool synth, run in-process: a song to Ogg Vorbis (and WAV) with a progress bar; a
// broken song gives FILE:LINE:COLUMN, exit code 1 and no output (an older output file stays as
// it was); usage errors exit with 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "orvane_tool/cli/tool_command.h"
#include "synth/vorbis_decode.h"
#include "tool/tool_run_support.h"

namespace orvane::tool {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::Result;
using test::run;

// 120 bpm, one bar of 4/4 (2 s) and half a second of tail.
constexpr const char* SONG = R"(song tempo=120 tail=0.5
instrument beep { wave=square decay=0.1 sustain=0 }
pattern p { C5 . E5 . G5 . C6 . }
section s { beep p }
)";

// Each test gets a fresh directory: mkdtemp replaces the XXXXXX in place, which is why it is given
// the string's writable buffer. TearDown removes the directory through an error_code, so a failed
// removal does not throw.
class SynthCommand : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(::testing::TempDir()) / "orvane_synth_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    // Writes the text as it is, with no newline translation, and returns the file's path.
    fs::path write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return dir_ / name;
    }
    fs::path dir_;
};

TEST_F(SynthCommand, WritesOggAndWavWithAProgressBar) {
    const fs::path song = write("song.txt", SONG);
    const fs::path ogg = dir_ / "out.ogg";
    const fs::path wav = dir_ / "out.wav";
    // Output only goes to stderr: stdout stays empty, and the progress bar ends on a "100%" line.
    const Result result = run({"synth", song.string(), "-o", ogg.string(), "--wav", wav.string()});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_TRUE(result.out.empty());
    EXPECT_NE(result.err.find("synth ["), std::string::npos);
    EXPECT_EQ(result.err.substr(result.err.size() - 5), "100%\n");

    // One bar of 4/4 at 120 bpm is 2 s, plus a tail of 0.5 s: 2.5 s x 44100 = 110250 frames.
    constexpr long long FRAMES = 44100 * 5 / 2;
    const synth::test::Decoded decoded = synth::test::decodeVorbis(readBytes(ogg));
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.channels, 2);
    EXPECT_EQ(decoded.rate, 44100);
    EXPECT_EQ(decoded.totalFrames, FRAMES);
    // A 44-byte header and then 4 bytes a frame: two bytes a sample for each of the two channels.
    EXPECT_EQ(fs::file_size(wav), 44u + FRAMES * 4);
    for (const auto& entry : fs::directory_iterator(dir_))  // no temporary files left behind
        EXPECT_TRUE(entry.path() == song || entry.path() == ogg || entry.path() == wav) << entry.path();
}

TEST_F(SynthCommand, ABrokenSongNamesThePlaceAndWritesNothing) {
    std::string text = SONG;
    text.replace(text.find("G5"), 2, "G55");
    const fs::path song = write("broken.txt", text);
    // A five-byte file that is already there; the size check afterwards shows the failed run left
    // it as it was.
    const fs::path ogg = write("out.ogg", "older");
    const fs::path wav = dir_ / "out.wav";
    const Result result = run({"synth", song.string(), "-o", ogg.string(), "--wav", wav.string()});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.err, song.string() + ":3:23: 'G55' is not a note or a step (C4, F#3, Bb2, x, '.', '-' or '|')\n");
    EXPECT_EQ(readBytes(ogg).size(), 5u);  // untouched
    EXPECT_FALSE(fs::exists(wav));

    // A song file that cannot be read also exits with 1, and the message starts with its path.
    const Result missing = run({"synth", (dir_ / "nope.txt").string(), "-o", ogg.string()});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("nope.txt: "), std::string::npos);
}

// Every usage error exits with 2, not with the 1 of a broken song; the third call gives the
// unknown option --mp3.
TEST_F(SynthCommand, UsageAndHelp) {
    const fs::path song = write("song.txt", SONG);
    EXPECT_EQ(run({"synth", song.string()}).code, 2);                    // no -o
    EXPECT_EQ(run({"synth", "-o", (dir_ / "x.ogg").string()}).code, 2);  // no song
    EXPECT_EQ(run({"synth", song.string(), "-o", "a.ogg", "--mp3", "b.mp3"}).code, 2);
    const Result help = run({"synth", "--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("usage: orvane-tool synth SONG.txt -o OUT.ogg [--wav OUT.wav]"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir_ / "x.ogg"));
}

}  // namespace
}  // namespace orvane::tool
