// The sync report: the picture's accents of a played stretch of the timeline, placed on the
// scene's tempo grid and grouped by section, with the figures a demo maker steers by (how many,
// the share on the beat, the longest stretch without one). A section is a stretch between the
// clock's camera cuts, as played: it starts on the first frame that shows another camera.
//
// Times are the clock's seconds at each frame; gaps run from the start of a stretch to its
// first accent, between accents, and from the last accent to the stretch's end.
#pragma once

#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "orvane_tool/sync/beat_grid.h"
#include "orvane_tool/sync/picture_accents.h"

namespace orvane::tool {

// What one played stretch gave, frame by frame (equal lengths).
struct SyncRun {
    std::string scene;  // what was played, for the report's header
    double fps = 30.0;
    int width = 0, height = 0;
    long firstFrame = 0;                     // the fixed-step timeline's index of frame 0 here
    std::vector<double> times;               // the clock's time at each frame, seconds
    std::vector<int> cameras;                // the camera each frame shows, -1 for none
    std::vector<double> changes;             // luma change from the previous frame, 255ths
    std::optional<scenetext::Tempo> tempo;   // none: times only
    std::map<int, std::string> cameraNames;  // camera position -> its @name in scene text
    AccentRules rules;
};

struct Gap {
    double from = 0, to = 0;  // seconds
    double length() const { return to - from; }
};

struct SyncAccent {
    long frame;                     // on the fixed-step timeline
    double time;                    // seconds
    double change, median;          // 255ths
    std::size_t section;            // index into SyncReport::sections
    std::optional<BeatPlace> beat;  // the nearest beat, with a tempo
    bool onBeat = false;            // within one frame of it
};

struct SyncSection {
    double start = 0, end = 0;  // seconds: its first frame, and the next section's first (or the last frame)
    int camera = -1;
    std::string cameraName;  // "" when the camera has no name
    int accents = 0, onBeat = 0;
    Gap longestGap;
};

struct SyncReport {
    SyncRun run;  // changes and all, as played
    std::vector<SyncAccent> accents;
    std::vector<SyncSection> sections;
    int onBeat = 0;
    Gap longestGap;             // over the whole stretch played
    double start = 0, end = 0;  // seconds: the first and last frame
};

// Finds the accents of the run and sums them up (the run is moved into the report).
SyncReport makeSyncReport(SyncRun run);

// The report for a reader: a header, each section with its accents and figures, the totals.
void writeSyncText(const SyncReport& report, std::ostream& out);
// The same as one JSON object (key names in writeSyncJson's definition), for scripts and tests.
void writeSyncJson(const SyncReport& report, std::ostream& out);

}  // namespace orvane::tool
