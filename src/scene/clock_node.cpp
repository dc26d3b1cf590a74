/*
 * Runs the timeline clock. PerfTimer turns counter ticks into seconds; step feeds the measured
 * time into advance; advance moves the demo time, stops past the end, and updates the clock and
 * every live node.
 */
#include "scene/clock_node.h"

#include "platform/counter.h"
#include "scene/clock_ops.h"
#include "scene/float_convert.h"

namespace orvane {

// The frequency's bits 8-39 read as a signed 32-bit integer: frequency / 256, truncated.
PerfTimer::PerfTimer(std::uint64_t frequency, CounterFn counter)
    : tickRate(static_cast<float>(static_cast<std::int32_t>(static_cast<std::uint32_t>(frequency >> 8)))),
      counter(counter) {}

PerfTimer::PerfTimer() : PerfTimer(platform::counterFrequency(), platform::readCounter) {}

float PerfTimer::elapsed() const {
    // A frequency below 256 leaves tickRate 0, and the elapsed time is then always 0.
    if (tickRate == 0.0f) return 0.0f;
    const auto difference = static_cast<std::uint32_t>(counter() - lastCount);
    // Example: at 10,000,000 ticks a second, tickRate is 39062. A difference of 10,000,000 ticks
    // gives 10,000,000 / 39062 * (1/256), about 1.00002 seconds.
    return static_cast<float>(difference) / tickRate * 0.00390625f;
}

void ClockNode::applyOp(Operation& op) { runOpFromTable<CLOCK_OPS>(*this, op); }

// The camera's position in the camera list, truncated toward zero.
void applyClockCamera(ClockNode& clock, const Operation& op) {
    constexpr OpParams P = opParams(CLOCK_OPS, CLOCK_CAMERA);
    clock.cameraIndex = truncToInt32(op.param(P["camera"]));
}

void ClockNode::start() {
    running = true;
    timer.mark();
}

void ClockNode::stop() {
    running = false;
    time = 0.0f;
}

void ClockNode::step(NodeRegistry& registry) {
    const float dt = timer.elapsed();
    // Marking right after reading makes the next step measure from this point.
    timer.mark();
    advance(registry, dt);
}

void ClockNode::advance(NodeRegistry& registry, float dt) {
    // A stopped clock keeps its time, but live nodes still update with dt.
    if (running) time = time + dt;
    if (!(time <= DEMO_END_TIME)) {  // also true for a NaN time
        // stop also resets time to 0, so the updates below never see a time past the end.
        stop();
        return;
    }
    SceneNode::update(time, dt);
    for (int c = 0; c < NODE_CATEGORY_COUNT; ++c)
        for (SceneNode& node : registry.list(static_cast<NodeCategory>(c)))
            if (isLive(node)) node.update(time, dt);
}

}  // namespace orvane
