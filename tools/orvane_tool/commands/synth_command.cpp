// orvane-tool synth: a song text rendered by the synthesiser and written as Ogg Vorbis (and,
// if asked, as WAV), with a progress bar on standard error.
#include <iomanip>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>

#include "orvane_tool/cli/tool_args.h"
#include "orvane_tool/files/file_io.h"
#include "orvane_tool/files/output_file.h"
#include "synth/encode.h"
#include "synth/render.h"
#include "synth/schedule.h"
#include "synth/song.h"
#include "synth/song_limits.h"

namespace orvane::tool {
namespace {

constexpr std::string_view SYNTH_USAGE = R"(usage: orvane-tool synth SONG.txt -o OUT.ogg [--wav OUT.wav] [--no-limits]

Renders the song (format: docs/song-format.md) with the synthesiser at 44,100 Hz stereo and
writes it as Ogg Vorbis (variable bit rate, about 128 kbit/s); --wav also writes it as
16-bit PCM WAV. The same song always gives the same bytes. Shows a progress bar on
stderr. On an error in the song prints FILE:LINE:COLUMN: message, exits with 1 and
writes no output file. A song with more than 64 notes starting on one step of a pattern,
or more than 512 voices sounding at once (unison copies counted), is refused with
FILE:LINE unless --no-limits is given.
)";

constexpr OptionRule SYNTH_OPTIONS[] = {{"o", true, "-o OUT.ogg is required"}, {"wav"}, {"no-limits", false}};

// Rendering takes about this share of the work, encoding the rest.
constexpr double RENDER_SHARE = 0.6;
constexpr int BAR_WIDTH = 40;
constexpr int PERCENT_STEP = 2;  // redraws: few enough for a build log

// Redraws "synth [####....]  42%" in place as the work goes on.
class ProgressBar {
public:
    explicit ProgressBar(std::ostream& err) : err_(err) {}
    void show(double fraction) {
        const int percent = static_cast<int>(fraction * 100.0 + 1e-9) / PERCENT_STEP * PERCENT_STEP;
        if (percent == shown_) return;
        shown_ = percent;
        const int filled = percent * BAR_WIDTH / 100;
        err_ << "\rsynth [" << std::string(static_cast<std::size_t>(filled), '#')
             << std::string(static_cast<std::size_t>(BAR_WIDTH - filled), '.') << "] " << std::setw(3) << percent
             << '%';
        if (percent == 100) err_ << '\n';
        err_.flush();
    }

private:
    std::ostream& err_;
    int shown_ = -1;
};

int runSynth(const ToolCommand& /*command*/, const ParsedArgs& parsed, std::ostream& /*out*/, std::ostream& err) {
    const std::string& output = *parsed.option('o');  // a required option: given
    const std::string* wavOutput = parsed.option(std::string_view("wav"));
    const std::string& songPath = parsed.positional[0];

    std::string error;
    const auto bytes = readFileBytes(songPath, error, SONG_INPUT_MAX);
    if (!bytes) return inputError(songPath, error, err);
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    auto result = synth::parseSong(text);
    if (const auto* songError = std::get_if<synth::SongError>(&result)) {
        err << songPath << ':' << songError->line << ':' << songError->column << ": " << songError->message << '\n';
        return 1;
    }
    const synth::Song& song = std::get<synth::Song>(result);
    if (!parsed.flag("no-limits")) {
        if (const auto breach =
                synth::findSongLimitBreach(song, synth::scheduleSong(song, synth::SAMPLE_RATE), synth::SAMPLE_RATE)) {
            err << songPath << ':' << breach->line << ": " << breach->message << "; --no-limits renders it anyway\n";
            return 1;
        }
    }

    // Both outputs are opened (as temporary files beside them) before the long render, so a
    // path that cannot be written fails at once; they are renamed into place only when both
    // are whole, so a failed run leaves every file that existed before (the song too) as it was.
    OutputFile oggFile, wavFile;
    if (!oggFile.open(output, error)) return inputError(output, "cannot write: " + error, err);
    if (wavOutput != nullptr && !wavFile.open(*wavOutput, error))
        return inputError(*wavOutput, "cannot write: " + error, err);
    if (wavOutput != nullptr && wavFile.sameDestination(oggFile))
        return inputError(*wavOutput, "cannot write: it is where -o writes too; the two outputs need two places", err);

    ProgressBar bar(err);
    const std::vector<float> samples =
        synth::renderSong(song, synth::SAMPLE_RATE, [&](double done) { bar.show(done * RENDER_SHARE); });
    const std::vector<std::byte> ogg =
        synth::encodeOggVorbis(samples, synth::SAMPLE_RATE, synth::VORBIS_QUALITY,
                               [&](double done) { bar.show(RENDER_SHARE + done * (1.0 - RENDER_SHARE)); });
    if (ogg.empty()) return inputError(songPath, "the Vorbis encoder refused the stream", err);

    if (!oggFile.write(ogg, error) || !oggFile.finish(error)) return inputError(output, "cannot write: " + error, err);
    if (wavOutput != nullptr &&
        (!wavFile.write(synth::wavBytes(samples, synth::SAMPLE_RATE), error) || !wavFile.finish(error)))
        return inputError(*wavOutput, "cannot write: " + error, err);
    if (wavOutput != nullptr && !wavFile.commit(error)) return inputError(*wavOutput, "cannot write: " + error, err);
    if (!oggFile.commit(error)) return inputError(output, "cannot write: " + error, err);
    return 0;
}

}  // namespace

extern constinit const ToolCommand SYNTH_COMMAND = {
    "synth", "a song text rendered to Ogg Vorbis", SYNTH_USAGE, {SYNTH_OPTIONS, 1, 1}, runSynth};

}  // namespace orvane::tool
