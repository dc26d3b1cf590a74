#include "orvane_tool/sync/sync_report.h"

#include <algorithm>
#include <cmath>

namespace orvane::tool {
namespace {

// The clock sums 32-bit steps, so its time drifts from k / fps by a few microseconds over the
// timeline; an accent exactly one frame from its beat still counts as on it.
constexpr double ON_BEAT_SLACK = 1e-4;  // seconds

// The longest stretch of [from, to] without an accent, the accents' times given in order.
Gap longestGap(double from, double to, const std::vector<double>& accentTimes) {
    Gap best{from, from};
    double last = from;
    for (const double t : accentTimes) {
        if (t - last > best.length()) best = {last, t};
        last = t;
    }
    if (to - last > best.length()) best = {last, to};
    return best;
}

// The sections as played: a new one on every frame that shows another camera than the last.
// Returns each section's first frame beside it.
std::vector<std::size_t> splitSections(const SyncRun& run, std::vector<SyncSection>& sections) {
    std::vector<std::size_t> firstFrames;
    for (std::size_t i = 0; i < run.times.size(); ++i) {
        if (i > 0 && run.cameras[i] == run.cameras[i - 1]) continue;
        SyncSection section;
        section.start = run.times[i];
        section.camera = run.cameras[i];
        if (const auto it = run.cameraNames.find(section.camera); it != run.cameraNames.end())
            section.cameraName = it->second;
        if (!sections.empty()) sections.back().end = section.start;
        sections.push_back(section);
        firstFrames.push_back(i);
    }
    if (!sections.empty()) sections.back().end = run.times.back();
    return firstFrames;
}

}  // namespace

SyncReport makeSyncReport(SyncRun run) {
    SyncReport report;
    report.run = std::move(run);
    const SyncRun& r = report.run;
    if (r.times.empty()) return report;
    report.start = r.times.front();
    report.end = r.times.back();
    const std::vector<std::size_t> firstFrames = splitSections(r, report.sections);

    std::vector<std::vector<double>> sectionTimes(report.sections.size());
    std::vector<double> allTimes;
    for (const Accent& found : findAccents(r.changes, r.fps, r.rules)) {
        const auto section = static_cast<std::size_t>(
            std::upper_bound(firstFrames.begin(), firstFrames.end(), found.index) - firstFrames.begin() - 1);
        SyncAccent accent{r.firstFrame + static_cast<long>(found.index),
                          r.times[found.index],
                          found.change,
                          found.median,
                          section,
                          std::nullopt,
                          false};
        if (r.tempo) {
            accent.beat = nearestBeat(accent.time, *r.tempo);
            accent.onBeat = std::abs(accent.beat->off) <= 1.0 / r.fps + ON_BEAT_SLACK;
        }
        SyncSection& s = report.sections[section];
        ++s.accents;
        s.onBeat += accent.onBeat ? 1 : 0;
        report.onBeat += accent.onBeat ? 1 : 0;
        sectionTimes[section].push_back(accent.time);
        allTimes.push_back(accent.time);
        report.accents.push_back(accent);
    }
    for (std::size_t k = 0; k < report.sections.size(); ++k) {
        SyncSection& s = report.sections[k];
        s.longestGap = longestGap(s.start, s.end, sectionTimes[k]);
    }
    report.longestGap = longestGap(report.start, report.end, allTimes);
    return report;
}

}  // namespace orvane::tool
