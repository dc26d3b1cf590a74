// The clock: counter arithmetic of the timer, the timeline step (end of the demo, which nodes
// are updated and in what order) and the camera choice of its own operation.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/clock_node.h"

namespace orvane {
namespace {

// Counter frequency of most tests; secondsFor divides by 39062 because 10,000,000 / 256 is
// 39062.5, truncated, and it then scales by 1/256.
constexpr std::uint64_t kTenMHz = 10'000'000;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The counter the timers under test read; each test sets it.
std::uint64_t g_ticks = 0;
// Each timer under test reads this function as its counter, so a test moves time only by setting
// g_ticks; the Clock fixture resets it before each test.
std::uint64_t fakeCounter() { return g_ticks; }

// Seconds for a tick difference at 10 MHz, as the timer must compute them.
float secondsFor(std::uint32_t ticks) { return static_cast<float>(ticks) / 39062.0f * 0.00390625f; }

// ---- PerfTimer ------------------------------------------------------------------------------

TEST(PerfTimer, TickRateIsFrequencyBits8To39AsASignedInteger) {
    struct Case {
        std::uint64_t frequency;
        float tickRate;
    };
    // Bits 8 to 39 of the frequency are read as a signed 32-bit integer, so 10,000,000 gives 39062
    // and 0xFFFF'FFFF'FF00, with all 32 of those bits set, gives -1.
    const Case cases[] = {
        {kTenMHz, 39062.0f},
        {3'579'545, 13982.0f},  // truncated, not rounded (13982.6)
        {256, 1.0f},
        {511, 1.0f},
        {255, 0.0f},
        {0, 0.0f},
        {(1ull << 40) + 512, 2.0f},    // bits above 39 are dropped
        {1ull << 39, -2147483648.0f},  // bit 39 is the sign
        {0xFFFF'FFFF'FF00ull, -1.0f},
    };
    for (const Case& c : cases) EXPECT_EQ(PerfTimer(c.frequency, fakeCounter).tickRate, c.tickRate) << c.frequency;
}

// Ten million ticks divided by 39062 and multiplied by 1/256 is 1.0000128 seconds rather than 1,
// because the truncated tick rate is half a tick per second low.
TEST(PerfTimer, TenMillionTicksAtTenMHzMeasureJustOverOneSecond) {
    g_ticks = 1000;
    PerfTimer timer(kTenMHz, fakeCounter);
    timer.mark();
    EXPECT_EQ(timer.lastCount, 1000u);
    g_ticks = 1000 + kTenMHz;
    const float seconds = timer.elapsed();
    EXPECT_EQ(seconds, static_cast<float>(10000000) / 39062.0f * 0.00390625f);
    EXPECT_NEAR(seconds, 1.000013, 1e-6);
    EXPECT_EQ(timer.elapsed(), seconds) << "elapsed does not mark";
    EXPECT_EQ(timer.lastCount, 1000u);
}

// Only the low 32 bits of the marked and current counts enter the difference: from 0xFFFF'FFF0 to
// 0x1'0000'0010 the low words go from 0xFFFF'FFF0 to 0x10, which is 0x20 ticks, and whole
// multiples of 2^32 vanish.
TEST(PerfTimer, DifferencesAreTakenModulo2To32) {
    struct Case {
        std::uint64_t marked, now;
        std::uint32_t ticks;
    };
    const Case cases[] = {
        {0xFFFF'FFF0ull, 0x1'0000'0010ull, 0x20},  // the low word wraps
        {0, 0x1'0000'0005ull, 5},                  // a step of 2^32 + 5 ticks loses 2^32
        {0x10, 0x10 + 0x3'0000'0000ull + 7, 7},
        {0, 0x8000'0000ull, 0x8000'0000u},  // unsigned: no negative time
        {0, 0xFFFF'FFFFull, 0xFFFF'FFFFu},
        {12345, 12345, 0},
    };
    for (const Case& c : cases) {
        g_ticks = c.marked;
        PerfTimer timer(kTenMHz, fakeCounter);
        timer.mark();
        g_ticks = c.now;
        EXPECT_EQ(timer.elapsed(), secondsFor(c.ticks)) << std::hex << c.marked << " -> " << c.now;
    }
}

// A frequency of 255 has no bits at 8 or above, so the tick rate is 0, and even a billion ticks
// measure 0 seconds.
TEST(PerfTimer, FrequencyBelow256MeasuresNothing) {
    g_ticks = 0;
    PerfTimer timer(255, fakeCounter);
    timer.mark();
    g_ticks = 1'000'000'000;
    EXPECT_EQ(timer.elapsed(), 0.0f);
}

// ---- ClockNode -----------------------------------------------------------------------------

struct UpdateCall {
    std::string id;
    float t, dt;
    std::int32_t cameraSeen;  // the clock's camera when the node was updated
};

// Scene node that appends one UpdateCall per update, recording the clock's camera at that moment,
// then runs the base update; the log it writes to belongs to the fixture.
class RecordingNode : public SceneNode {
public:
    RecordingNode(std::vector<UpdateCall>* log, const ClockNode* clock, std::string id, float start, float end)
        : log_(log), clock_(clock), id_(std::move(id)) {
        startTime = start;
        endTime = end;
    }
    void update(float t, float dt) override {
        log_->push_back({id_, t, dt, clock_->cameraIndex});
        SceneNode::update(t, dt);
    }

private:
    std::vector<UpdateCall>* log_;
    const ClockNode* clock_;
    std::string id_;
};

class Clock : public ::testing::Test {
protected:
    void SetUp() override { g_ticks = 0; }

    // The default lifetime of 0 to 200 seconds covers every time the tests step to, up to the
    // 145-second end.
    void addNode(NodeCategory c, const std::string& id, float start = 0.0f, float end = 200.0f) {
        registry.list(c).append(std::make_unique<RecordingNode>(&log, &clock, id, start, end));
    }
    // The clock's camera operation: type 0, enabled, parameter 0 as given.
    Operation& addCameraOp(float param0, std::uint32_t word = OP_ENABLED) {
        auto op = std::make_unique<Operation>();
        op->word = word;
        op->setParam(0, param0);
        return *clock.animOps.append(std::move(op));
    }
    // Ids in update order, each followed by a space, so a step that updates nothing gives an empty
    // string.
    std::string updatedIds() const {
        std::string ids;
        for (const UpdateCall& call : log) ids += call.id + " ";
        return ids;
    }

    ClockNode clock{PerfTimer(kTenMHz, fakeCounter)};
    NodeRegistry registry;
    std::vector<UpdateCall> log;
};

TEST_F(Clock, StartsStoppedAtZeroWithNoCamera) {
    EXPECT_EQ(clock.cameraIndex, -1);
    EXPECT_FALSE(clock.running);
    EXPECT_EQ(clock.time, 0.0f);
    g_ticks = 777;
    clock.start();
    EXPECT_TRUE(clock.running);
    // start marks the timer at the counter's current value, so the first step measures from 777.
    EXPECT_EQ(clock.timer.lastCount, 777u);
    EXPECT_EQ(clock.cameraIndex, -1) << "start chooses no camera";
}

// Each step adds the seconds measured since the last mark to time, passing the new time as t and
// the step itself as dt. The first step's t and dt are equal because time starts at 0.
TEST_F(Clock, StepAdvancesTimeByTheMeasuredStepsInFloat) {
    addNode(NodeCategory::Texture, "a");
    clock.start();
    g_ticks += kTenMHz;
    clock.step(registry);
    const float first = secondsFor(kTenMHz);
    EXPECT_EQ(clock.time, first);
    EXPECT_EQ(clock.timer.lastCount, g_ticks);
    g_ticks += 1234567;
    clock.step(registry);
    const float second = secondsFor(1234567);
    EXPECT_EQ(clock.time, first + second);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].t, first);
    EXPECT_EQ(log[0].dt, first);
    EXPECT_EQ(log[1].t, first + second);
    EXPECT_EQ(log[1].dt, second);
}

TEST_F(Clock, TimeAt145StillUpdatesAndTheStepPastItStopsWithoutUpdating) {
    addNode(NodeCategory::Texture, "early", 0.0f, 200.0f);
    addNode(NodeCategory::Mesh, "late", 100.0f, 200.0f);
    addCameraOp(3.0f);
    clock.start();
    clock.time = DEMO_END_TIME;
    clock.step(registry);  // no ticks elapsed: time stays exactly 145
    EXPECT_EQ(clock.time, 145.0f);
    EXPECT_TRUE(clock.running);
    EXPECT_EQ(updatedIds(), "early late ");
    EXPECT_EQ(clock.cameraIndex, 3);

    log.clear();
    // Reset so the checks below can show whether the stopping step applies the camera operation.
    clock.cameraIndex = -1;
    g_ticks += kTenMHz;
    clock.step(registry);
    EXPECT_FALSE(clock.running);
    EXPECT_EQ(clock.time, 0.0f);
    EXPECT_EQ(updatedIds(), "");
    EXPECT_EQ(clock.cameraIndex, -1) << "the stopping step applies none of the clock's operations";

    // Stopped: the next step measures and marks but does not advance; nodes live at 0 update.
    g_ticks += kTenMHz;
    // Only the early node is live at time 0, since the late one starts at 100, and the camera
    // operation runs again and restores camera 3.
    clock.step(registry);
    EXPECT_EQ(clock.timer.lastCount, g_ticks);
    EXPECT_EQ(clock.time, 0.0f);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].id, "early");
    EXPECT_EQ(log[0].t, 0.0f);
    EXPECT_EQ(log[0].dt, secondsFor(kTenMHz));
    EXPECT_EQ(clock.cameraIndex, 3);
}

// A NaN time is handled like a time past the end: the clock stops, returns to 0 and updates no
// node.
TEST_F(Clock, NaNTimeEndsTheDemo) {
    addNode(NodeCategory::Texture, "a");
    clock.start();
    clock.time = kNaN;
    clock.step(registry);
    EXPECT_FALSE(clock.running);
    EXPECT_EQ(clock.time, 0.0f);
    EXPECT_EQ(updatedIds(), "");
}

// Both ends of a lifetime are included: nodes ending at 5 or starting and ending at 5 are updated,
// while one ending at 4.99, one starting at 5.5 and one whose end is NaN are not.
TEST_F(Clock, UpdatesNodesLiveAtTheStepTime) {
    addNode(NodeCategory::Texture, "ends-now", 0.0f, 5.0f);
    addNode(NodeCategory::Texture, "starts-now", 5.0f, 10.0f);
    addNode(NodeCategory::Texture, "starts-later", 5.5f, 10.0f);
    addNode(NodeCategory::Texture, "ended", 0.0f, 4.99f);
    addNode(NodeCategory::Texture, "instant", 5.0f, 5.0f);
    addNode(NodeCategory::Texture, "nan-end", 0.0f, kNaN);
    clock.time = 5.0f;  // not running: the step keeps this time
    clock.step(registry);
    EXPECT_EQ(updatedIds(), "ends-now starts-now instant ");
}

// Categories update in the order Texture, Mesh, Light, Camera, Particles, each in the order its
// nodes were added. Every node already sees camera 2, so the camera operation runs before any
// node.
TEST_F(Clock, UpdatesByCategoryThenScriptOrderAfterChoosingTheCamera) {
    addNode(NodeCategory::Particles, "p0");
    addNode(NodeCategory::Texture, "t0");
    addNode(NodeCategory::Camera, "c0");
    addNode(NodeCategory::Mesh, "m0");
    addNode(NodeCategory::Texture, "t1");
    addNode(NodeCategory::Light, "l0");
    addNode(NodeCategory::Particles, "p1");
    addNode(NodeCategory::Mesh, "m1");
    // Parameter 0 is set to 9, but the operation is animated and its single key holds 2, and the
    // camera comes out as 2.
    Operation& op = addCameraOp(9.0f, OP_ENABLED | OP_ANIMATED);
    auto key = std::make_unique<OpKey>();
    key->values[0] = std::bit_cast<std::uint32_t>(2.0f);
    op.keys.append(std::move(key));
    // The clock's own lifetime is never tested: it is updated at any time.
    clock.startTime = 10.0f;
    clock.endTime = 20.0f;

    clock.start();
    clock.step(registry);
    EXPECT_EQ(updatedIds(), "t0 t1 m0 m1 l0 c0 p0 p1 ");
    for (const UpdateCall& call : log) EXPECT_EQ(call.cameraSeen, 2) << call.id;
}

// Parameter 0 converts to an int truncating toward zero, so -0.5 gives 0 and -2.9 gives -2. Values
// outside the int32 range, infinities and NaN give INT32_MIN rather than a clamped value.
TEST_F(Clock, CameraIndexIsParameter0TruncatedTowardZero) {
    struct Case {
        float param0;
        std::int32_t camera;
    };
    constexpr std::int32_t kIndefinite = std::numeric_limits<std::int32_t>::min();
    const Case cases[] = {
        {2.9f, 2},
        {-0.5f, 0},
        {-1.0f, -1},
        {-2.9f, -2},
        {0.0f, 0},
        {2147483520.0f, 2147483520},  // the largest float below 2^31
        {-2147483648.0f, kIndefinite},
        {2147483648.0f, kIndefinite},
        {1e10f, kIndefinite},
        {-1e10f, kIndefinite},
        {std::numeric_limits<float>::infinity(), kIndefinite},
        {kNaN, kIndefinite},
    };
    for (const Case& c : cases) {
        Operation op;
        op.word = OP_ENABLED;
        op.setParam(0, c.param0);
        clock.cameraIndex = 7;
        clock.applyOp(op);
        EXPECT_EQ(clock.cameraIndex, c.camera) << c.param0;
    }
}

TEST_F(Clock, OnlyType0ChoosesTheCamera) {
    // The type is the low byte of the word, and each of these sets a non-zero type, so the camera
    // stays at the fixture's -1.
    for (std::uint32_t word : {0x01u, 0x02u, 0x80u, 0xFFu, 0x0000FF01u}) {
        Operation op;
        op.word = OP_ENABLED | word;
        op.setParam(0, 5.0f);
        clock.applyOp(op);
        EXPECT_EQ(clock.cameraIndex, -1) << std::hex << word;
    }
    // Operand bits above the type byte leave it type 0.
    Operation op;
    op.word = OP_ENABLED | OP_ANIMATED | 0x0001FF00u;
    op.setParam(0, 5.0f);
    clock.applyOp(op);
    EXPECT_EQ(clock.cameraIndex, 5);
}

// Each cut takes effect strictly after its key's time, and the last key's camera 1 never does, so
// camera 2 stays through 136 and on to 145.
TEST_F(Clock, CameraCutsOverTheTimeline) {
    Operation& op = addCameraOp(0.0f, OP_ENABLED | OP_ANIMATED);
    const float keyTimes[] = {0.0f, 57.96f, 95.6f, 136.0f};
    const float cameras[] = {0.0f, 1.0f, 2.0f, 1.0f};
    for (int k = 0; k < 4; ++k) {
        auto key = std::make_unique<OpKey>();
        key->time = keyTimes[k];
        key->kind = KEY_STEP;
        key->values[0] = std::bit_cast<std::uint32_t>(cameras[k]);
        op.keys.append(std::move(key));
    }
    struct Case {
        float time;
        std::int32_t camera;
    };
    // Each step runs at the time set (the clock is not running), in timeline order.
    for (const Case& c : {Case{0.0f, 0}, Case{57.96f, 0}, Case{58.0f, 1}, Case{95.6f, 1}, Case{96.0f, 2},
                          Case{136.0f, 2}, Case{140.0f, 2}, Case{145.0f, 2}}) {
        clock.time = c.time;
        clock.step(registry);
        EXPECT_EQ(clock.cameraIndex, c.camera) << "t = " << c.time;
    }
}

}  // namespace
}  // namespace orvane
