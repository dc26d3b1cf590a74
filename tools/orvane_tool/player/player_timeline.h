// The player's position on the demo's timeline, without any scene: the time (seconds, 0 to
// DEMO_END_TIME), pause, seeking and the marked loop range. The Player asks it how to move the
// scene's clock each frame; a test drives it directly.
#pragma once

#include <optional>

namespace orvane::tool {

// What one tick asks of the scene's clock: advance by dt seconds, or (jumped) be set to the
// timeline's new time and its nodes updated there without any time passing.
struct TimelineStep {
    double dt = 0.0;
    bool jumped = false;
};

class PlayerTimeline {
public:
    // Advances by realDt seconds of wall time unless paused. With the loop on, reaching the
    // range's end jumps back to its start; reaching the end of the timeline stops there, paused.
    TimelineStep tick(double realDt);

    void seek(double seconds);  // clamped to 0..DEMO_END_TIME; a NaN goes to 0
    void seekBy(double seconds) { seek(time_ + seconds); }
    void restart() { seek(0.0); }
    // Pausing at the end of the timeline and resuming plays again from the start.
    void togglePause();

    // The marks are the current time. A range is usable when both marks are set and the start is
    // before the end; a mark that makes it unusable also turns the loop off.
    void markLoopStart();
    void markLoopEnd();
    // Turns the loop on (false when there is no usable range) or off. Turned on with the time
    // outside the range, play jumps to the range's start: check time() for the jump.
    bool toggleLoop();

    double time() const { return time_; }
    bool paused() const { return paused_; }
    bool looping() const { return looping_; }
    std::optional<double> loopStart() const { return loopStart_; }
    std::optional<double> loopEnd() const { return loopEnd_; }

private:
    bool rangeUsable() const { return loopStart_ && loopEnd_ && *loopStart_ < *loopEnd_; }
    void checkRange();

    double time_ = 0.0;
    bool paused_ = false;
    bool looping_ = false;
    std::optional<double> loopStart_, loopEnd_;
};

}  // namespace orvane::tool
