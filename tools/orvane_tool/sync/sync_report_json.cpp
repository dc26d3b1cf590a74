// The sync report as JSON (nlohmann's writer: escaping and number formatting done right).
// Keys: scene, fps, width, height, from, to, frames, tempo {bpm, offset, beats_per_bar} or
// null, rules {neighbourhood_s, ratio, margin}, accents [{frame, time, change, median,
// section, beat {bar, beat, name, time, off_ms, off_frames} or null, on_beat}], sections
// [{start, end, camera, camera_name, accents, on_beat, longest_gap}], total {accents, on_beat,
// on_beat_share (0-1, null without a tempo or accents), longest_gap}, changes [per frame].
// A gap is {from, to, length}; times in seconds, changes in 255ths.
#include <nlohmann/json.hpp>
#include <ostream>

#include "orvane_tool/sync/sync_report.h"

namespace orvane::tool {
namespace {

using Json = nlohmann::ordered_json;

Json gapJson(const Gap& gap) { return {{"from", gap.from}, {"to", gap.to}, {"length", gap.length()}}; }

Json accentJson(const SyncAccent& a, double fps) {
    Json beat = nullptr;
    if (a.beat)
        beat = {{"bar", a.beat->bar},      {"beat", a.beat->beat},        {"name", beatName(*a.beat)},
                {"time", a.beat->seconds}, {"off_ms", a.beat->off * 1e3}, {"off_frames", a.beat->off * fps}};
    return {{"frame", a.frame},     {"time", a.time}, {"change", a.change}, {"median", a.median},
            {"section", a.section}, {"beat", beat},   {"on_beat", a.onBeat}};
}

Json share(int part, std::size_t whole, bool withTempo) {
    if (!withTempo || whole == 0) return nullptr;
    return static_cast<double>(part) / static_cast<double>(whole);
}

}  // namespace

void writeSyncJson(const SyncReport& report, std::ostream& out) {
    const SyncRun& run = report.run;
    Json json = {{"scene", run.scene},   {"fps", run.fps},   {"width", run.width},        {"height", run.height},
                 {"from", report.start}, {"to", report.end}, {"frames", run.times.size()}};
    json["tempo"] =
        run.tempo
            ? Json{{"bpm", run.tempo->bpm}, {"offset", run.tempo->offset}, {"beats_per_bar", run.tempo->beatsPerBar}}
            : Json(nullptr);
    json["rules"] = {
        {"neighbourhood_s", run.rules.neighbourhood}, {"ratio", run.rules.ratio}, {"margin", run.rules.margin}};
    Json& accents = json["accents"] = Json::array();
    for (const SyncAccent& a : report.accents) accents.push_back(accentJson(a, run.fps));
    Json& sections = json["sections"] = Json::array();
    for (const SyncSection& s : report.sections)
        sections.push_back({{"start", s.start},
                            {"end", s.end},
                            {"camera", s.camera},
                            {"camera_name", s.cameraName},
                            {"accents", s.accents},
                            {"on_beat", s.onBeat},
                            {"longest_gap", gapJson(s.longestGap)}});
    json["total"] = {{"accents", report.accents.size()},
                     {"on_beat", report.onBeat},
                     {"on_beat_share", share(report.onBeat, report.accents.size(), run.tempo.has_value())},
                     {"longest_gap", gapJson(report.longestGap)}};
    json["changes"] = run.changes;
    out << json.dump(1) << '\n';
}

}  // namespace orvane::tool
