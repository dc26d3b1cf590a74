// The player's timeline without a scene: clamped seeking, pause, the end of the timeline, and
// the marked loop range (usable or not, wrapping, jumping into it).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "orvane_tool/player/player_timeline.h"
#include "scene/clock_node.h"

namespace orvane::tool {
namespace {

TEST(PlayerTimeline, SeekClampsToTheTimeline) {
    const struct {
        double from, by, expected;
    } cases[] = {
        {10.0, 1.0, 11.0},   {10.0, -10.0, 0.0},
        {0.5, -1.0, 0.0},    {140.0, 10.0, DEMO_END_TIME},
        {144.5, 1.0, 145.0}, {0.0, -1e9, 0.0},
        {0.0, 1e9, 145.0},   {3.0, std::numeric_limits<double>::quiet_NaN(), 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " by " << c.by);
        PlayerTimeline t;
        t.seek(c.from);
        t.seekBy(c.by);
        EXPECT_EQ(t.time(), c.expected);
    }
}

TEST(PlayerTimeline, PausedTimeStandsStillAndPlayingAdvances) {
    PlayerTimeline t;
    TimelineStep step = t.tick(0.25);
    EXPECT_EQ(step.dt, 0.25);
    EXPECT_FALSE(step.jumped);
    EXPECT_EQ(t.time(), 0.25);
    t.togglePause();
    step = t.tick(1.0);
    EXPECT_EQ(step.dt, 0.0);
    EXPECT_FALSE(step.jumped);
    EXPECT_EQ(t.time(), 0.25);
    t.seek(5.0);  // seeking while paused stays paused
    EXPECT_TRUE(t.paused());
    t.tick(1.0);
    EXPECT_EQ(t.time(), 5.0);
    t.togglePause();
    t.tick(0.5);
    EXPECT_EQ(t.time(), 5.5);
    t.restart();
    EXPECT_EQ(t.time(), 0.0);
    EXPECT_FALSE(t.paused());
}

TEST(PlayerTimeline, StopsAtTheEndAndResumingStartsOver) {
    PlayerTimeline t;
    t.seek(144.9);
    const TimelineStep step = t.tick(0.5);
    EXPECT_TRUE(step.jumped);  // set to the end, not stepped past it
    EXPECT_EQ(t.time(), DEMO_END_TIME);
    EXPECT_TRUE(t.paused());
    t.togglePause();
    EXPECT_FALSE(t.paused());
    EXPECT_EQ(t.time(), 0.0);
}

TEST(PlayerTimeline, LoopNeedsAStartBeforeItsEnd) {
    PlayerTimeline t;
    EXPECT_FALSE(t.toggleLoop());  // no marks
    t.seek(4.0);
    t.markLoopStart();
    EXPECT_FALSE(t.toggleLoop());  // no end
    t.seek(2.0);
    t.markLoopEnd();
    EXPECT_FALSE(t.toggleLoop());  // end before start
    t.seek(6.0);
    t.markLoopEnd();
    EXPECT_TRUE(t.toggleLoop());
    EXPECT_TRUE(t.looping());
    // A new start after the end makes the range unusable: the loop goes off.
    t.seek(8.0);
    t.markLoopStart();
    EXPECT_FALSE(t.looping());
    EXPECT_FALSE(t.toggleLoop());
}

TEST(PlayerTimeline, LoopWrapsAtItsEndAndJumpsInFromOutside) {
    PlayerTimeline t;
    t.seek(2.0);
    t.markLoopStart();
    t.seek(3.0);
    t.markLoopEnd();
    t.seek(10.0);
    ASSERT_TRUE(t.toggleLoop());
    EXPECT_EQ(t.time(), 2.0);  // turned on outside the range: to its start
    double played = 0.0;
    for (int i = 0; i < 25; ++i) {
        const TimelineStep step = t.tick(0.1);
        played += step.dt;
        EXPECT_GE(t.time(), 2.0);
        EXPECT_LT(t.time(), 3.0);
        if (step.jumped) {
            EXPECT_EQ(t.time(), 2.0);
        }
    }
    EXPECT_LT(played, 2.5);  // some ticks were wraps, not steps
    // Off again: play runs on past the old end.
    EXPECT_TRUE(t.toggleLoop());
    t.seek(2.9);
    t.tick(0.5);
    EXPECT_NEAR(t.time(), 3.4, 1e-12);
    // On with the time inside the range: no jump.
    t.seek(2.5);
    ASSERT_TRUE(t.toggleLoop());
    EXPECT_EQ(t.time(), 2.5);
}

}  // namespace
}  // namespace orvane::tool
