// orvane-tool sheet: a contact sheet of the timeline, one still every S seconds, each labelled
// with its time (and bar:beat when the scene text declares a tempo).
//
// One session runs the clock from 0 in fixed steps of 1/F seconds as `render` does, fast-forwarding
// from still to still, and keeps the frame at each still's step: a still is the picture
// `render --time T --fps F --size WxH` gives, and the whole sheet costs one pass.
#include <GL/gl.h>

#include <cmath>
#include <optional>
#include <ostream>
#include <vector>

#include "orvane_tool/cli/progress_bar.h"
#include "orvane_tool/cli/tool_args.h"
#include "orvane_tool/files/file_io.h"
#include "orvane_tool/scene/scene_content.h"
#include "orvane_tool/video/sheet_image.h"
#include "scene_text/scene_text.h"

namespace orvane::tool {
namespace {

constexpr std::string_view SHEET_USAGE =
    R"(usage: orvane-tool sheet [SCENE [--pack PACK.pak] [--music M.ogg]] [--every S] [--size WxH]
                         [--columns N] [--fps F] [--from S] [--to S] -o SHEET.png

Renders a still every S seconds (default 5) from --from to --to (default 0 to 145 s) at
WxH (default 160x120) and lays them out N to a row (default 6), each labelled with its
time and, when SCENE is scene text with a tempo, its bar:beat. One pass runs the clock
in fixed steps of 1/F seconds (default 60) and draws the frames as render does, so each
still is the frame `render --time T --fps F --size WxH` gives. SCENE is a binary scene
script, or scene text when its name ends in .txt; without it the demo linked into this
tool. Shows a progress bar on stderr; headless without a display.
A scene over the runaway-count limits is refused; --no-limits builds it anyway.
)";

constexpr OptionRule SHEET_OPTIONS[] = {{"o"},    {"pack"},    {"music"}, {"every"}, {"fps"},
                                        {"size"}, {"columns"}, {"from"},  {"to"}};

struct SheetOptions {
    double every = 5.0, fps = 60.0, from = 0.0, to = DEMO_END_TIME;
    int width = 160, height = 120, columns = 6;
    std::string output;
};

// The tempo of a scene text file, for the labels; none for a binary script or the built-in demo.
std::optional<scenetext::Tempo> sceneTempo(const ParsedArgs& args) {
    if (args.positional.empty() || !isSceneText(args.positional[0])) return std::nullopt;
    return scenetext::compileSceneFile(args.positional[0]).tempo;
}

int runSheet(const ToolCommand& command, const ParsedArgs& parsed, std::ostream& /*out*/, std::ostream& err) {
    SheetOptions o;
    double number = 0;
    if (const std::string* v = parsed.option("every");
        v != nullptr && (!parseNumber(*v, o.every) || !(o.every >= 0.01)))
        return usageError(command, "--every takes seconds (at least 0.01)", err);
    if (const std::string* v = parsed.option("fps");
        v != nullptr && (!parseNumber(*v, o.fps) || !(o.fps >= 1 && o.fps <= 1000)))
        return usageError(command, "--fps takes frames per second (1-1000)", err);
    if (const std::string* v = parsed.option("size"); v != nullptr && !parseSize(*v, o.width, o.height))
        return usageError(command, "--size takes WIDTHxHEIGHT, e.g. 160x120", err);
    if (const std::string* v = parsed.option("columns")) {
        if (!parseNumber(*v, number) || number < 1 || number > 64 || number != std::floor(number))
            return usageError(command, "--columns takes a whole number from 1 to 64", err);
        o.columns = static_cast<int>(number);
    }
    if (const std::string* v = parsed.option("from"); v != nullptr && !parseNumber(*v, o.from))
        return usageError(command, "--from takes seconds", err);
    if (const std::string* v = parsed.option("to"); v != nullptr && !parseNumber(*v, o.to))
        return usageError(command, "--to takes seconds", err);
    if (!(o.from >= 0.0 && o.from <= o.to && o.to <= DEMO_END_TIME))
        return usageError(command, "--from and --to must lie in 0 to 145 s, --from not after --to", err);
    if (const std::string* v = parsed.option('o')) o.output = *v;
    if (o.output.empty()) return usageError(command, "-o SHEET.png is required", err);

    LoadedContent files;
    SceneContent content;
    if (const int code = commandContent(parsed, command, files, content, err); code != 0) return code;
    const std::optional<scenetext::Tempo> tempo = sceneTempo(parsed);

    std::vector<double> times;
    for (int k = 0; o.from + k * o.every <= o.to + 1e-9; ++k) times.push_back(o.from + k * o.every);
    const SheetLayout layout{o.width, o.height, std::min<int>(o.columns, static_cast<int>(times.size())),
                             static_cast<int>(times.size())};
    if (static_cast<long>(layout.width()) * layout.height() > 16384L * 16384L)
        return usageError(command, "the sheet would be larger than 16384x16384: use a larger --every or --size", err);

    std::string error;
    if (!openRenderContext(o.width, o.height, error)) {
        err << "orvane-tool sheet: " << error << '\n';
        return 1;
    }
    RgbaImage sheet(layout.width(), layout.height(), SHEET_BACKGROUND);
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(o.width) * static_cast<std::size_t>(o.height) * 4);
    {
        SceneSession session(content);
        const float dt = static_cast<float>(1.0 / o.fps);
        const long lastStep = std::lround(times.back() * o.fps);
        ProgressBar progress(err, "sheet", lastStep, "frames");
        // Steps exactly as render takes them to each still's time, drawing whole only the frames
        // a still reads (a stopped clock keeps its last frame, as render does).
        for (std::size_t k = 0; k < times.size(); ++k) {
            const long target = std::lround(times[k] * o.fps);
            session.advanceTo(target, dt);
            progress.update(target);
            glReadPixels(0, 0, o.width, o.height, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
            const std::string barBeat = tempo ? scenetext::formatBarBeat(times[k], *tempo) : std::string();
            placeStill(sheet, layout, static_cast<int>(k), frame, sheetLabel(times[k], barBeat));
        }
        progress.finish();
    }
    closeRenderContext();
    if (!writeSheetPng(o.output, sheet, error)) {
        err << "orvane-tool sheet: " << error << '\n';
        return 1;
    }
    return 0;
}

}  // namespace

extern constinit const ToolCommand SHEET_COMMAND = {
    "sheet",
    "a contact sheet: stills of the timeline at a fixed step, labelled, in one PNG",
    SHEET_USAGE,
    {SHEET_OPTIONS, 0, 1, true},
    runSheet};

}  // namespace orvane::tool
