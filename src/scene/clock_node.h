// ClockNode: the demo's timeline. Each step measures the real time since the previous step,
// advances the demo time (32-bit float seconds), ends the demo past DEMO_END_TIME, settles
// the active camera from its own operation and updates every live node in category order.
#pragma once

#include <cstdint>

#include "scene/clock_ops.h"
#include "scene/scene_node.h"

namespace orvane {

inline constexpr float DEMO_END_TIME = 145.0f;  // seconds

// Measures time with the platform counter. tickRate is the counter frequency / 256,
// truncated, kept as a float; differences are taken modulo 2^32 ticks.
struct PerfTimer {
    using CounterFn = std::uint64_t (*)();

    // The counter source is replaceable so the arithmetic can be driven by a test.
    explicit PerfTimer(std::uint64_t frequency, CounterFn counter);
    PerfTimer();  // the platform counter

    void mark() { lastCount = counter(); }
    float elapsed() const;  // seconds since the last mark, without marking

    std::uint64_t lastCount = 0;
    float tickRate = 0.0f;
    CounterFn counter;
};

class ClockNode : public SceneNode {
public:
    ClockNode() = default;
    explicit ClockNode(PerfTimer timer) : timer(timer) {}

    void applyOp(Operation& op) override;
    void build() override { applyAnimOps(); }

    void start();
    void stop();
    // One timeline step with the real time measured since the previous step.
    void step(NodeRegistry& registry);
    // The same step with a given time step in seconds: what offline rendering and capture use
    // in place of the measured time, so their frames do not depend on the machine's speed.
    void advance(NodeRegistry& registry, float dt);
    bool isLive(const SceneNode& node) const { return node.isLiveAt(time); }

    std::int32_t cameraIndex = -1;  // position in the camera list, -1 for none
    bool running = false;
    float time = 0.0f;  // seconds
    PerfTimer timer;
};

}  // namespace orvane
