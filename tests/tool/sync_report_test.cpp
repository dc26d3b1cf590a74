// The tempo grid and the sync report's figures on a synthetic run: sections at camera cuts,
// accents placed on the nearest beat, the share on the beat and the longest gaps.
#include "orvane_tool/sync/sync_report.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

namespace orvane::tool {
namespace {

TEST(BeatGrid, PlacesAMomentOnItsNearestBeat) {
    const scenetext::Tempo fourFour{120.0, 0.25, 4.0};  // a beat every 0.5 s, bar 1 at 0.25 s
    const scenetext::Tempo threeFour{60.0, 0.0, 3.0};
    struct Case {
        scenetext::Tempo tempo;
        double seconds;
        const char* name;
        double beatSeconds, off;
    } cases[] = {
        {fourFour, 0.25, "1:1", 0.25, 0.0},    {fourFour, 0.26, "1:1", 0.25, 0.01},
        {fourFour, 0.74, "1:2", 0.75, -0.01},  {fourFour, 2.25, "2:1", 2.25, 0.0},
        {fourFour, 2.0, "2:1", 2.25, -0.25},  // half-way goes to the later beat...
        {fourFour, 0.0, "1:1", 0.25, -0.25},  // ...also before bar 1
        {fourFour, -0.3, "0:4", -0.25, -0.05}, {threeFour, 3.1, "2:1", 3.0, 0.1},
        {threeFour, 5.0, "2:3", 5.0, 0.0},
    };
    for (const Case& c : cases) {
        const BeatPlace place = nearestBeat(c.seconds, c.tempo);
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(beatName(place), c.name);
        EXPECT_NEAR(place.seconds, c.beatSeconds, 1e-12);
        EXPECT_NEAR(place.off, c.off, 1e-12);
    }
}

// 10 s at 10 fps: camera 0 for 4 s, then camera 1 (@tunnel); accents at 1, 6, 7.3 and 8.1 s.
SyncRun tenSeconds() {
    SyncRun run;
    run.fps = 10;
    run.firstFrame = 100;
    for (int k = 0; k < 100; ++k) {
        run.times.push_back(k / 10.0);
        run.cameras.push_back(k < 40 ? 0 : 1);
        run.changes.push_back(0.0);
    }
    for (const int k : {10, 60, 73, 81}) run.changes[static_cast<std::size_t>(k)] = 30.0;
    run.cameraNames[1] = "tunnel";
    run.tempo = scenetext::Tempo{120.0, 0.0, 4.0};  // a beat every 0.5 s
    return run;
}

TEST(SyncReport, SumsUpAccentsPerSectionOnTheBeatGrid) {
    const SyncReport report = makeSyncReport(tenSeconds());
    ASSERT_EQ(report.sections.size(), 2u);
    const SyncSection& first = report.sections[0];
    const SyncSection& second = report.sections[1];
    EXPECT_EQ(first.camera, 0);
    EXPECT_EQ(first.cameraName, "");
    EXPECT_DOUBLE_EQ(first.start, 0.0);
    EXPECT_DOUBLE_EQ(first.end, 4.0);  // where the next camera's first frame is
    EXPECT_EQ(second.camera, 1);
    EXPECT_EQ(second.cameraName, "tunnel");
    EXPECT_DOUBLE_EQ(second.end, 9.9);  // the last frame

    // 1 s is 1:3 exactly; 6 s is 4:1; 7.3 s is 0.2 s before 4:4 (two frames: off); 8.1 s is
    // one frame after 5:1, still on the beat.
    ASSERT_EQ(report.accents.size(), 4u);
    const char* beats[] = {"1:3", "4:1", "4:4", "5:1"};
    const bool onBeat[] = {true, true, false, true};
    const std::size_t sections[] = {0, 1, 1, 1};
    for (std::size_t i = 0; i < 4; ++i) {
        const SyncAccent& a = report.accents[i];
        SCOPED_TRACE(a.time);
        ASSERT_TRUE(a.beat.has_value());
        EXPECT_EQ(beatName(*a.beat), beats[i]);
        EXPECT_EQ(a.onBeat, onBeat[i]);
        EXPECT_EQ(a.section, sections[i]);
    }
    EXPECT_EQ(report.accents[2].frame, 173);  // counted on the whole timeline
    EXPECT_NEAR(report.accents[2].beat->off, -0.2, 1e-9);

    EXPECT_EQ(first.accents, 1);
    EXPECT_EQ(first.onBeat, 1);
    EXPECT_EQ(second.accents, 3);
    EXPECT_EQ(second.onBeat, 2);
    EXPECT_EQ(report.onBeat, 3);
    // Gaps: within a section from its start or to its end; over the run across the cut.
    EXPECT_DOUBLE_EQ(first.longestGap.from, 1.0);
    EXPECT_DOUBLE_EQ(first.longestGap.to, 4.0);
    EXPECT_DOUBLE_EQ(second.longestGap.from, 4.0);
    EXPECT_DOUBLE_EQ(second.longestGap.to, 6.0);
    EXPECT_DOUBLE_EQ(report.longestGap.from, 1.0);
    EXPECT_DOUBLE_EQ(report.longestGap.to, 6.0);
}

TEST(SyncReport, WithoutATempoOrAccentsGivesTimesAndWholeGaps) {
    SyncRun run = tenSeconds();
    run.tempo.reset();
    const SyncReport report = makeSyncReport(run);
    ASSERT_EQ(report.accents.size(), 4u);
    for (const SyncAccent& a : report.accents) {
        EXPECT_FALSE(a.beat.has_value());
        EXPECT_FALSE(a.onBeat);
    }
    std::ostringstream text;
    writeSyncText(report, text);
    EXPECT_EQ(text.str().find("on the beat ("), std::string::npos) << text.str();

    run.changes.assign(run.changes.size(), 0.0);
    const SyncReport still = makeSyncReport(run);
    EXPECT_TRUE(still.accents.empty());
    EXPECT_DOUBLE_EQ(still.longestGap.from, 0.0);
    EXPECT_DOUBLE_EQ(still.longestGap.to, 9.9);
    EXPECT_DOUBLE_EQ(still.sections[1].longestGap.length(), 9.9 - 4.0);

    EXPECT_TRUE(makeSyncReport(SyncRun{}).sections.empty());
}

TEST(SyncReport, JsonCarriesTheFigures) {
    const SyncReport report = makeSyncReport(tenSeconds());
    std::ostringstream out;
    writeSyncJson(report, out);
    const nlohmann::json json = nlohmann::json::parse(out.str());
    EXPECT_EQ(json["frames"], 100);
    EXPECT_EQ(json["tempo"]["bpm"], 120.0);
    ASSERT_EQ(json["accents"].size(), 4u);
    EXPECT_EQ(json["accents"][2]["frame"], 173);
    EXPECT_EQ(json["accents"][2]["beat"]["name"], "4:4");
    EXPECT_NEAR(json["accents"][2]["beat"]["off_frames"].get<double>(), -2.0, 1e-9);
    EXPECT_EQ(json["accents"][2]["on_beat"], false);
    EXPECT_EQ(json["sections"][1]["camera_name"], "tunnel");
    EXPECT_EQ(json["sections"][1]["accents"], 3);
    EXPECT_EQ(json["total"]["on_beat"], 3);
    EXPECT_DOUBLE_EQ(json["total"]["on_beat_share"].get<double>(), 0.75);
    EXPECT_DOUBLE_EQ(json["total"]["longest_gap"]["length"].get<double>(), 5.0);
    EXPECT_EQ(json["changes"].size(), 100u);
}

}  // namespace
}  // namespace orvane::tool
