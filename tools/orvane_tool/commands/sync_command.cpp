// orvane-tool sync: the picture's accents against the music's tempo grid.
//
// One session plays the timeline in fixed steps of 1/F seconds as capture does, every frame
// drawn and read back at the given size; the luma change of each frame from the one before
// gives the series the accent detector reads (orvane_tool/sync/picture_accents.h). The report
// places each accent on the tempo grid the scene text declares and sums them up per section
// (the stretches between the clock's camera cuts). --sheet also writes a contact sheet whose
// stills carry a strip with the beats and accents of the seconds each one stands for.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "orvane_tool/cli/progress_bar.h"
#include "orvane_tool/cli/tool_args.h"
#include "orvane_tool/files/file_io.h"
#include "orvane_tool/scene/scene_content.h"
#include "orvane_tool/sync/sync_report.h"
#include "orvane_tool/video/sheet_image.h"
#include "scene/clock_node.h"

namespace orvane::tool {
namespace {

// The defaults and bounds this text states (30 fps, 160x120, 0 to 145 s, every 5 s, 6 columns, fps
// 1-1000) are the ones SyncOptions starts from and readOptions checks, so a change to one belongs
// in the others too.
constexpr std::string_view SYNC_USAGE =
    R"(usage: orvane-tool sync [SCENE [--pack PACK.pak] [--music M.ogg]] [--fps F] [--size WxH]
                        [--from T] [--to T] [--json] [-o REPORT]
                        [--sheet SHEET.png [--every S] [--columns N]]

Plays the timeline headless in fixed steps of 1/F seconds (default 30 fps) at WxH (default
160x120) from --from to --to (default 0 to 145 s), reads every frame back and finds the
picture's accents: frames whose mean absolute luma change from the previous frame is a
local peak, at least 3 times the median change of the frames within 0.5 s of it and at
least 4/255 above that median (a flash, a cut, a jump; steady motion gives none).

Prints them per section (a stretch between the clock's camera cuts, named by its camera's
@name in scene text), each with its time and frame and, when SCENE is scene text that
declares a tempo, its nearest beat as BAR:BEAT and how far off it lies (ms and frames; on
the beat means within one frame); then each section's and the whole run's figures: the
accents, the share on the beat and the longest gap without one. A binary script or the
demo linked into this tool has no tempo: times only. T is seconds, or BAR:BEAT with a tempo.

  --json             the report as one JSON object (every accent, section and total, and
                     the change of every frame) for scripts
  -o REPORT          the report into a file (written whole or not at all), not stdout
  --sheet SHEET.png  also a contact sheet: a still every S seconds (default 5), N to a row
                     (default 6), each labelled with its time and over a strip of the S
                     seconds from it: grey ticks on the beats (taller on bar starts), green
                     lines for accents on the beat, red for the others (white without a tempo)

SCENE is a binary scene script, or scene text when its name ends in .txt; without it the
demo linked into this tool. Shows a progress bar on stderr; headless without a display.
A scene over the runaway-count limits is refused; --no-limits builds it anyway.
)";

// json is read with parsed.flag and takes no value; every other entry is read as a value through
// parsed.option.
constexpr OptionRule SYNC_OPTIONS[] = {{"o"},  {"pack"},        {"music"}, {"fps"},   {"size"},   {"from"},
                                       {"to"}, {"json", false}, {"sheet"}, {"every"}, {"columns"}};

// Holds what was given or these defaults; from and to are seconds even when given as BAR:BEAT, and
// every and columns only shape the sheet.
struct SyncOptions {
    double fps = 30.0, from = 0.0, to = DEMO_END_TIME, every = 5.0;
    int width = 160, height = 120, columns = 6;
    bool json = false;
    std::string output, sheet;
};

// The options after the scene is read (times in BAR:BEAT need its tempo); 0 or the usage error's code.
int readOptions(const ToolCommand& command, const ParsedArgs& parsed, const LoadedContent& files, SyncOptions& o,
                std::ostream& err) {
    // --columns is parsed as a double first so that 2.5 or 0 can be refused by the checks below.
    double number = 0;
    std::string error;
    // The range test is written negated so that a NaN, for which every comparison is false, would
    // be refused too.
    if (const std::string* v = parsed.option("fps");
        v != nullptr && (!parseNumber(*v, o.fps) || !(o.fps >= 1 && o.fps <= 1000)))
        return usageError(command, "--fps takes frames per second (1-1000)", err);
    if (const std::string* v = parsed.option("size"); v != nullptr && !parseSize(*v, o.width, o.height))
        return usageError(command, "--size takes WIDTHxHEIGHT, e.g. 160x120", err);
    // parseTime gets the loaded files because a BAR:BEAT time needs the scene text's tempo, which
    // is why runSync reads the scene before calling this.
    if (const std::string* v = parsed.option("from"); v != nullptr && !parseTime(*v, files, o.from, error))
        return usageError(command, "--from: " + error, err);
    if (const std::string* v = parsed.option("to"); v != nullptr && !parseTime(*v, files, o.to, error))
        return usageError(command, "--to: " + error, err);
    // Checked only after both ends are read, so --from 150 alone fails against the default end,
    // and --from 10 --to 5 fails the ordering.
    if (!(o.from >= 0.0 && o.from < o.to && o.to <= DEMO_END_TIME))
        return usageError(command, "--from and --to must lie in 0 to 145 s, --from before --to", err);
    // The 0.01 s floor bounds the still count from below, e.g. 145 s / 0.01 gives 14501 stills,
    // which planSheet's size check then refuses.
    if (const std::string* v = parsed.option("every");
        v != nullptr && (!parseNumber(*v, o.every) || !(o.every >= 0.01)))
        return usageError(command, "--every takes seconds (at least 0.01)", err);
    if (const std::string* v = parsed.option("columns")) {
        if (!parseNumber(*v, number) || number < 1 || number > 64 || number != std::floor(number))
            return usageError(command, "--columns takes a whole number from 1 to 64", err);
        o.columns = static_cast<int>(number);
    }
    if (const std::string* v = parsed.option("sheet")) o.sheet = *v;
    // --sheet is read just above, so o.sheet is filled here; shaping options without a sheet are
    // refused rather than ignored.
    if ((parsed.option("every") != nullptr || parsed.option("columns") != nullptr) && o.sheet.empty())
        return usageError(command, "--every and --columns shape the --sheet: give --sheet SHEET.png", err);
    if (const std::string* v = parsed.option('o')) o.output = *v;
    o.json = parsed.flag("json");
    return 0;
}

// The contact sheet of a sync run: its layout, the stills' times and frames, the picture.
struct SyncSheet {
    // times and frames run in parallel, one entry per still, in rising order.
    std::vector<double> times;
    std::vector<long> frames;  // the timeline frame each still shows
    // A placeholder until planSheet sets the real layout.
    SheetLayout layout{0, 0, 1, 0};
    RgbaImage image;
};

// Stills start at --from and step by --every up to --to, and the 1e-9 slack keeps an end hit by
// rounding: 0 to 145 every 5 gives 30 stills. Each frame is the nearest frame clamped into
// first..last, e.g. t 145 at 30 fps gives 4350. Frames never decrease, and several stills can
// share a frame when every times fps is below 1. This monotone order is what playRun's single pass
// relies on.
std::optional<SyncSheet> planSheet(const SyncOptions& o, long first, long last) {
    SyncSheet sheet;
    for (int k = 0; o.from + k * o.every <= o.to + 1e-9; ++k) {
        const double t = o.from + k * o.every;
        sheet.times.push_back(t);
        sheet.frames.push_back(std::clamp(std::lround(t * o.fps), first, last));
    }
    const int count = static_cast<int>(sheet.times.size());
    sheet.layout = SheetLayout{o.width, o.height, std::min(o.columns, count), count, 8};
    // The product is taken in long so that two large int sides cannot overflow before the
    // comparison.
    if (static_cast<long>(sheet.layout.width()) * sheet.layout.height() > 16384L * 16384L) return std::nullopt;
    sheet.image = RgbaImage(sheet.layout.width(), sheet.layout.height(), SHEET_BACKGROUND);
    return sheet;
}

// Still k's strip: the beats of its seconds, then the accents over them.
void markStill(SyncSheet& sheet, int k, double every, const SyncReport& report) {
    // A beat lasts 60/bpm seconds, 0.5 s at 120 bpm. n starts at the first beat at or after this
    // still's start and stops before the strip's end: offset 0, from 5, every 5 gives n 10 to 19.
    // With 4 beats per bar, n 12 and 16 are bar starts and get the taller tick (5 against 2). Each
    // position is a fraction 0 to 1 of the strip.
    const double from = sheet.times[static_cast<std::size_t>(k)];
    std::vector<SheetMark> marks;
    if (const auto& tempo = report.run.tempo) {
        const double beat = 60.0 / tempo->bpm;
        for (double n = std::ceil((from - tempo->offset) / beat); tempo->offset + n * beat < from + every; ++n) {
            const bool barStart = std::fmod(n, tempo->beatsPerBar) == 0.0;
            marks.push_back({(tempo->offset + n * beat - from) / every, 110, 110, 110, barStart ? 5 : 2});
        }
    }
    // The window is half-open, so an accent on a boundary shows only on the later still.
    for (const SyncAccent& a : report.accents) {
        if (a.time < from || a.time >= from + every) continue;
        // On a beat with a tempo gives 60,255,60 (green); off the beat gives 255,60,60 (red).
        // Without a beat, onBeat is forced true and the colour is 255,255,255 (white).
        const bool onBeat = a.onBeat || !a.beat;
        marks.push_back({(a.time - from) / every, static_cast<std::uint8_t>(onBeat && a.beat ? 60 : 255),
                         static_cast<std::uint8_t>(onBeat ? 255 : 60), static_cast<std::uint8_t>(a.beat ? 60 : 255),
                         8});
    }
    // Beats are pushed before accents, so the accent lines lie over the ticks.
    drawMarks(sheet.image, sheet.layout, k, marks);
}

// Plays frames first to last (inclusive), reading each back; fills the run and the sheet's stills.
void playRun(SceneSession& session, long first, long last, const SyncOptions& o, SyncRun& run,
             std::optional<SyncSheet>& sheet, std::ostream& err) {
    const float dt = static_cast<float>(1.0 / o.fps);
    // RGBA at one byte per channel, matching the glReadPixels calls: 160x120 gives 76800 bytes. A
    // row of 4-byte pixels is always a multiple of 4, so the default pack alignment adds no
    // padding.
    const std::size_t frameBytes = static_cast<std::size_t>(o.width) * static_cast<std::size_t>(o.height) * 4;
    std::vector<std::uint8_t> previous(frameBytes), current(frameBytes);
    bool havePrevious = false;
    // Reading frame first-1 gives the first frame its real change. Frame 0, or a failed step here,
    // leaves havePrevious false and that first change at 0.
    if (first > 0 && session.advanceTo(first - 1, dt)) {  // the frame before, for the first change
        glReadPixels(0, 0, o.width, o.height, GL_RGBA, GL_UNSIGNED_BYTE, previous.data());
        havePrevious = true;
    }
    ProgressBar progress(err, "sync", last - first + 1, "frames");
    std::size_t nextStill = 0;
    // The loop stops at last or when advanceTo fails, so run may hold fewer frames than the range;
    // runSync treats none at all as an error.
    for (long frame = first; frame <= last && session.advanceTo(frame, dt); ++frame) {
        glReadPixels(0, 0, o.width, o.height, GL_RGBA, GL_UNSIGNED_BYTE, current.data());
        // times, cameras and changes grow together, one entry per played frame, which the report's
        // sections and accents read side by side.
        run.times.push_back(session.clock->time);
        run.cameras.push_back(session.clock->cameraIndex);
        run.changes.push_back(havePrevious ? lumaChange(previous, current) : 0.0);
        // This is a while-loop in for form, because several stills can share a frame. Since sheet
        // frames never decrease, matching in frame order places each still. Stills past a frame
        // that was never reached stay unplaced.
        for (; sheet && nextStill < sheet->frames.size() && sheet->frames[nextStill] == frame; ++nextStill) {
            const double t = sheet->times[nextStill];
            const std::string barBeat = run.tempo ? scenetext::formatBarBeat(t, *run.tempo) : std::string();
            placeStill(sheet->image, sheet->layout, static_cast<int>(nextStill), current, sheetLabel(t, barBeat));
        }
        // The swap reuses both buffers without copying, so previous now holds this frame for the
        // next change.
        previous.swap(current);
        havePrevious = true;
        progress.update(frame - first + 1);
    }
    progress.finish();
}

int runSync(const ToolCommand& command, const ParsedArgs& parsed, std::ostream& out, std::ostream& err) {
    LoadedContent files;
    SceneContent content;
    // The scene is read before the options because parseTime needs its tempo.
    if (const int code = commandContent(parsed, command, files, content, err); code != 0) return code;
    SyncOptions o;
    if (const int code = readOptions(command, parsed, files, o, err); code != 0) return code;

    SyncRun run;
    run.scene = parsed.positional.empty() ? std::string("the demo linked into orvane-tool") : parsed.positional[0];
    run.fps = o.fps;
    run.width = o.width;
    run.height = o.height;
    run.tempo = files.tempo;
    // Each named node of the Camera category names the section that starts at its camera's index.
    for (const auto& [name, place] : files.names)
        if (place.first == NodeCategory::Camera) run.cameraNames[place.second] = name;
    // The frames from --from up to and including --to's own frame, by the rule a capture's
    // range follows (framesInRange): one frame past --to makes its end inclusive.
    const FrameRange range = framesInRange(o.from, o.to + 1.0 / o.fps, o.fps);
    // For example, a span shorter than one frame step at a low --fps can hold no frame.
    if (range.count == 0) return usageError(command, "--from to --to holds no frame at this --fps", err);
    run.firstFrame = range.first;
    const long last = range.first + range.count - 1;

    std::optional<SyncSheet> sheet;
    // The sheet is planned before any rendering, so an oversized sheet fails at once instead of
    // after the whole run.
    if (!o.sheet.empty() && !(sheet = planSheet(o, run.firstFrame, last)))
        return usageError(command, "the sheet would be larger than 16384x16384: use a larger --every", err);

    std::string error;
    if (!openRenderContext(o.width, o.height, error)) {
        err << "orvane-tool sync: " << error << '\n';
        return 1;
    }
    {
        // The braces end the session before closeRenderContext, so it is destroyed while the
        // context it played in still exists.
        SceneSession session(content);
        playRun(session, run.firstFrame, last, o, run, sheet, err);
    }
    closeRenderContext();
    // This happens when advanceTo failed already at the first frame.
    if (run.times.empty()) {
        err << "orvane-tool sync: the timeline ended before --from\n";
        return 1;
    }

    // run is moved into the report and is not read afterwards.
    const SyncReport report = makeSyncReport(std::move(run));
    // The report is built in memory so that -o can write it whole in one atomic step.
    std::ostringstream text;
    if (o.json)
        writeSyncJson(report, text);
    else
        writeSyncText(report, text);
    if (sheet) {
        // Marks need the report's accents, so they are drawn only now. The sheet is written before
        // the report, so a failing sheet write returns before anything reaches stdout or REPORT.
        for (int k = 0; k < sheet->layout.count; ++k) markStill(*sheet, k, o.every, report);
        if (!writeSheetPng(o.sheet, sheet->image, error)) return inputError(o.sheet, error, err);
    }
    if (o.output.empty()) {
        out << text.str();
        return 0;
    }
    const std::string written = text.str();
    if (!writeFileAtomically(o.output, std::as_bytes(std::span(written)), error))
        return inputError(o.output, "cannot write: " + error, err);
    return 0;
}

}  // namespace

// Takes zero or one positional (the optional SCENE). The true marks it as building a scene, which
// lets runCommand accept --no-limits for it.
extern constinit const ToolCommand SYNC_COMMAND = {
    "sync",
    "the picture's accents (flashes, cuts, jumps) against the scene's tempo grid, per section",
    SYNC_USAGE,
    {SYNC_OPTIONS, 0, 1, true},
    runSync};

}  // namespace orvane::tool
