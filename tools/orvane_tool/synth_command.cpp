// orvane-tool synth: a song text rendered by the synthesiser and written as Ogg Vorbis (and,
// if asked, as WAV), with a progress bar on standard error.
#include <cstdio>
#include <iomanip>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>

#include "orvane_tool/file_io.h"
#include "orvane_tool/tool_args.h"
#include "synth/encode.h"
#include "synth/render.h"
#include "synth/song.h"

namespace orvane::tool {
namespace {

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

}  // namespace

int runSynth(Args args, std::ostream& out, std::ostream& err) {
    const ToolCommand& command = commandNamed("synth");
    static constexpr std::string_view LONG_OPTIONS[] = {"wav"};
    const auto parsed = parseArgs(args, command, "o", 1, 1, err, LONG_OPTIONS);
    if (!parsed) return 2;
    if (parsed->help) {
        out << command.usage;
        return 0;
    }
    const std::string* output = parsed->option('o');
    if (output == nullptr) return usageError(command, "-o OUT.ogg is required", err);
    const std::string* wavOutput = parsed->option(std::string_view("wav"));
    const std::string& songPath = parsed->positional[0];

    std::string error;
    const auto bytes = readFileBytes(songPath, error);
    if (!bytes) return inputError(songPath, error, err);
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    auto result = synth::parseSong(text);
    if (const auto* songError = std::get_if<synth::SongError>(&result)) {
        err << songPath << ':' << songError->line << ':' << songError->column << ": " << songError->message << '\n';
        return 1;
    }
    const synth::Song& song = std::get<synth::Song>(result);

    ProgressBar bar(err);
    const std::vector<float> samples =
        synth::renderSong(song, synth::SAMPLE_RATE, [&](double done) { bar.show(done * RENDER_SHARE); });
    const std::vector<std::byte> ogg =
        synth::encodeOggVorbis(samples, synth::SAMPLE_RATE, synth::VORBIS_QUALITY,
                               [&](double done) { bar.show(RENDER_SHARE + done * (1.0 - RENDER_SHARE)); });
    if (ogg.empty()) return inputError(songPath, "the Vorbis encoder refused the stream", err);

    // The WAV first: if the Ogg file then cannot be written, the WAV goes too.
    if (wavOutput != nullptr && !writeFileAtomically(*wavOutput, synth::wavBytes(samples, synth::SAMPLE_RATE), error))
        return inputError(*wavOutput, "cannot write: " + error, err);
    if (!writeFileAtomically(*output, ogg, error)) {
        if (wavOutput != nullptr) std::remove(wavOutput->c_str());
        return inputError(*output, "cannot write: " + error, err);
    }
    return 0;
}

}  // namespace orvane::tool
