// The sync report as text: one block per section, one line per accent, the totals last.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <ostream>
#include <string>

#include "orvane_tool/sync/sync_report.h"

namespace orvane::tool {
namespace {

// Formats like printf into a string and writes it to the stream; the attribute lets the compiler
// check each call's values against its format, argument 2 being the format and 3 the first value.
[[gnu::format(printf, 2, 3)]] void print(std::ostream& out, const char* format, ...) {
    va_list args, again;
    va_start(args, format);
    // One vsnprintf uses up a va_list, so the second pass, the one that writes, needs its own
    // copy.
    va_copy(again, args);
    // The first pass only measures the line; a negative result, which is an encoding error,
    // becomes an empty line.
    std::string line(static_cast<std::size_t>(std::max(0, std::vsnprintf(nullptr, 0, format, args))), '\0');
    // The size + 1 leaves room for the terminating null, which lands on the string's own
    // terminator.
    std::vsnprintf(line.data(), line.size() + 1, format, again);
    va_end(again);
    va_end(args);
    out << line;
}

// "N accents, K on the beat (P %), longest gap G s (A-B s)"; the beat part with a tempo only.
void printFigures(std::ostream& out, int accents, int onBeat, const Gap& gap, bool withTempo) {
    print(out, "%d accent%s", accents, accents == 1 ? "" : "s");
    // This is skipped when there are no accents, which also keeps the share from dividing by zero;
    // 4 accents with 3 on the beat print "(75 %)".
    if (withTempo && accents > 0) print(out, ", %d on the beat (%.0f %%)", onBeat, 100.0 * onBeat / accents);
    print(out, ", longest gap %.3f s (%.3f-%.3f s)\n", gap.length(), gap.from, gap.to);
}

void printAccent(std::ostream& out, const SyncAccent& a, double fps) {
    print(out, "  %9.3f %6ld", a.time, a.frame);
    if (a.beat) {
        // The offset from the beat is given in milliseconds and in frames: 0.008 s at 60 fps
        // prints +8.0 and +0.48.
        print(out, " %9s %+8.1f %+7.2f", beatName(*a.beat).c_str(), a.beat->off * 1e3, a.beat->off * fps);
    }
    print(out, " %7.1f %7.1f%s\n", a.change, a.median, a.beat ? (a.onBeat ? "  on the beat" : "  off") : "");
}

}  // namespace

void writeSyncText(const SyncReport& report, std::ostream& out) {
    const SyncRun& run = report.run;
    const bool withTempo = run.tempo.has_value();
    print(out, "sync: %s, %dx%d at %g fps, %.3f to %.3f s (%zu frames)\n", run.scene.c_str(), run.width, run.height,
          run.fps, report.start, report.end, run.times.size());
    print(out,
          "accent: a local peak of the mean luma change, at least %g times the median of +-%g s and %g/255 above it\n",
          run.rules.ratio, run.rules.neighbourhood, run.rules.margin);
    // One frame lasts 1000 / fps ms, which is 16.7 ms at 60 fps.
    if (withTempo)
        print(out, "tempo: %g bpm, bar 1 at %g s, %g beats to a bar; on the beat: within one frame (%.1f ms)\n",
              run.tempo->bpm, run.tempo->offset, run.tempo->beatsPerBar, 1e3 / run.fps);
    else
        out << "tempo: none declared (scene text with a `tempo` line gives bar:beat), times only\n";

    // Accents must come grouped by section, in ascending order. Each section prints the run of
    // accents starting at next, so an accent out of order ends that run early and is never
    // printed.
    std::size_t next = 0;  // the first accent not printed yet
    for (std::size_t k = 0; k < report.sections.size(); ++k) {
        const SyncSection& s = report.sections[k];
        // Sections are numbered from 1; a camera with a name gets " @name" after its number.
        print(out, "\nsection %zu: %.3f-%.3f s, camera %d%s%s", k + 1, s.start, s.end, s.camera,
              s.cameraName.empty() ? "" : " @", s.cameraName.c_str());
        if (withTempo)
            print(out, ", bars %s-%s", scenetext::formatBarBeat(s.start, *run.tempo).c_str(),
                  scenetext::formatBarBeat(s.end, *run.tempo).c_str());
        out << '\n';
        // The column header appears only over a section with accents; its tempo columns are 27
        // characters wide, the same as printAccent's beat columns.
        if (s.accents > 0)
            print(out, "  %9s %6s%s %7s %7s\n", "time s", "frame", withTempo ? "      beat   off ms  frames" : "",
                  "change", "median");
        for (; next < report.accents.size() && report.accents[next].section == k; ++next)
            printAccent(out, report.accents[next], run.fps);
        out << "  ";
        printFigures(out, s.accents, s.onBeat, s.longestGap, withTempo);
    }
    out << "\ntotal: ";
    printFigures(out, static_cast<int>(report.accents.size()), report.onBeat, report.longestGap, withTempo);
}

}  // namespace orvane::tool
