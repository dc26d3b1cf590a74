/*
 * Moves the player's time along the demo timeline: tick turns wall time into a step for the scene
 * clock, while seek, pause and the loop marks change the position between ticks. checkRange keeps
 * looping off whenever the marks stop forming a usable range, so every path that turns the loop on
 * or keeps it on leaves both marks set.
 */
#include "orvane_tool/player/player_timeline.h"

#include <algorithm>

#include "scene/clock_node.h"

namespace orvane::tool {

TimelineStep PlayerTimeline::tick(double realDt) {
    // A zero, negative or NaN realDt fails this test and gives an empty step, so the clock stands
    // still.
    if (paused_ || !(realDt > 0.0)) return {};
    const double next = time_ + realDt;
    // looping_ is true only while rangeUsable held, so both marks are set here.
    if (looping_ && next >= *loopEnd_) {
        time_ = *loopStart_;
        return {0.0, true};
    }
    if (next >= DEMO_END_TIME) {
        // Set to the end exactly rather than advanced there: a float clock stepped past the end
        // by rounding would stop and fall back to 0.
        time_ = DEMO_END_TIME;
        paused_ = true;
        return {0.0, true};
    }
    time_ = next;
    return {realDt, false};
}

void PlayerTimeline::seek(double seconds) {
    time_ = seconds > 0.0 ? std::min(seconds, static_cast<double>(DEMO_END_TIME)) : 0.0;
}

void PlayerTimeline::togglePause() {
    paused_ = !paused_;
    if (!paused_ && time_ >= DEMO_END_TIME) time_ = 0.0;
}

void PlayerTimeline::markLoopStart() {
    loopStart_ = time_;
    checkRange();
}

void PlayerTimeline::markLoopEnd() {
    loopEnd_ = time_;
    checkRange();
}

void PlayerTimeline::checkRange() {
    if (!rangeUsable()) looping_ = false;
}

bool PlayerTimeline::toggleLoop() {
    if (looping_) {
        looping_ = false;
        return true;
    }
    if (!rangeUsable()) return false;
    looping_ = true;
    if (time_ < *loopStart_ || time_ >= *loopEnd_) time_ = *loopStart_;
    return true;
}

}  // namespace orvane::tool
