// The values a parameter may hold over a stretch of time, against evaluation itself: random key
// lists (unsorted, every kind, far-apart values) played frame by frame as the clock and a live
// node play them must stay inside the ranges; and the exact answers the frame analysis relies
// on for a cut list of step keys and a clear that never changes.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <tuple>
#include <vector>

#include "scene/param_range.h"

namespace orvane {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

void addKey(Operation& op, float time, std::uint8_t kind, float value) {
    auto key = std::make_unique<OpKey>();
    key->time = time;
    key->kind = kind;
    key->values[0] = std::bit_cast<std::uint32_t>(value);
    op.keys.append(std::move(key));
}

Operation animated(float own, std::initializer_list<std::tuple<float, std::uint8_t, float>> keys) {
    Operation op;
    op.word = OP_ENABLED | OP_ANIMATED;
    op.setParam(0, own);
    for (const auto& [time, kind, value] : keys) addKey(op, time, kind, value);
    return op;
}

Operation copyOf(const Operation& op) {
    Operation copy;
    copy.word = op.word;
    copy.params = op.params;
    for (const OpKey& key : op.keys) addKey(copy, key.time, key.kind, key.value(0));
    return copy;
}

struct Stretch {
    float from, to;
};

// Plays `op` at the frames of a fixed-step timeline from 0 (evaluating only inside [start, end])
// and checks every frame's value against the ranges of the stretches holding its time.
void expectFramesWithin(const Operation& op, float dt, float start, float end, const std::vector<Stretch>& stretches) {
    Operation played = copyOf(op);
    float t = 0.0f;
    for (int frame = 0; frame < 400 && t <= 20.0f; ++frame, t = t + dt) {
        if (start <= t && t <= end) played.evaluate(t);
        const float v = played.param(0);
        for (const Stretch& s : stretches) {
            if (!(s.from <= t && t <= s.to)) continue;
            const ValueRange r =
                start <= -kInf ? paramRangeOver(op, 0, s.from, s.to) : heldParamRange(op, 0, s.from, s.to, start, end);
            ASSERT_TRUE(r.lo <= v && v <= r.hi) << "value " << v << " at " << t << " outside [" << r.lo << ", " << r.hi
                                                << "] of [" << s.from << ", " << s.to << "], dt " << dt;
        }
    }
}

TEST(ParamRange, EveryEvaluatedValueLiesInsideTheRange) {
    std::mt19937 random(23);
    const std::uint8_t kinds[] = {KEY_STEP, KEY_LOCAL, KEY_SMOOTH, 7};
    const float values[] = {0.0f, 1.0f, 2.0f, -1.0f, 3.0f, 0.1f, 1e6f, -2.5e7f};
    for (int round = 0; round < 300; ++round) {
        const int n = 1 + static_cast<int>(random() % 6);
        const bool sorted = round % 2 == 0;
        Operation op = animated(values[random() % 8], {});
        float time = -1.0f;
        for (int k = 0; k < n; ++k) {
            time = sorted ? time + static_cast<float>(random() % 40) * 0.25f
                          : static_cast<float>(static_cast<int>(random() % 60) - 10) * 0.25f;
            addKey(op, time, kinds[random() % 4], values[random() % 8]);
        }
        std::vector<Stretch> stretches;
        for (int s = 0; s < 6; ++s) {
            const float a = static_cast<float>(random() % 80) * 0.25f, b = a + static_cast<float>(random() % 12) * 0.5f;
            stretches.push_back({a, b});
        }
        for (const float dt : {0.1f, 1.0f / 60.0f, 0.7f}) {
            expectFramesWithin(op, dt, -kInf, kInf, stretches);  // the clock: every frame
            expectFramesWithin(op, dt, 3.0f, 9.5f, stretches);   // a node live from 3 to 9.5 s
        }
    }
}

TEST(ParamRange, CutListsAndConstantsAreExact) {
    // Cameras 0, 1, 2 cut at 10 and 20 s: each stretch between cuts selects one camera exactly,
    // a key's own time still the one before it; past the last key any of them, or the own value.
    const Operation cuts = animated(0.0f, {{0, KEY_STEP, 0}, {10, KEY_STEP, 1}, {20, KEY_STEP, 2}, {30, KEY_STEP, 2}});
    struct Case {
        float from, to, lo, hi;
    };
    for (const Case& c : {Case{0, 0, 0, 0}, Case{0, 10, 0, 0}, Case{10, 20, 0, 1}, Case{12, 18, 1, 1},
                          Case{20.5f, 30, 2, 2}, Case{31, 145, 0, 2}}) {
        const ValueRange r = paramRangeOver(cuts, 0, c.from, c.to);
        EXPECT_EQ(r.lo, c.lo) << c.from << ".." << c.to;
        EXPECT_EQ(r.hi, c.hi) << c.from << ".." << c.to;
    }
    // A clear that is not animated holds its value before, during and after the node's life.
    Operation clear = animated(1.0f, {});
    clear.word &= ~OP_ANIMATED;
    addKey(clear, 5, KEY_STEP, 0.0f);  // keys of an operation that is not animated never apply
    for (const Stretch s : {Stretch{0, 2}, Stretch{2, 40}, Stretch{40, 145}}) {
        const ValueRange r = heldParamRange(clear, 0, s.from, s.to, 2.0f, 30.0f);
        EXPECT_EQ(r.lo, 1.0f);
        EXPECT_EQ(r.hi, 1.0f);
    }
    // Before a node's life its own value stands, not its first key's.
    const Operation late = animated(0.0f, {{0, KEY_STEP, 1}, {10, KEY_STEP, 1}, {20, KEY_STEP, 1}});
    EXPECT_EQ(heldParamRange(late, 0, 0, 1, 5, 20).lo, 0.0f);
    EXPECT_EQ(heldParamRange(late, 0, 6, 9, 5, 20).lo, 1.0f);
}

TEST(ParamRange, NaNsReachEverything) {
    const Operation nanKey = animated(0.0f, {{0, KEY_STEP, 0}, {10, KEY_STEP, std::nanf("")}, {20, KEY_STEP, 0}});
    const Operation nanTime = animated(0.0f, {{0, KEY_STEP, 0}, {std::nanf(""), KEY_STEP, 0}, {20, KEY_STEP, 0}});
    Operation nanOwn = animated(std::nanf(""), {});
    nanOwn.word &= ~OP_ANIMATED;
    for (const Operation* op : {&nanKey, &nanTime, static_cast<const Operation*>(&nanOwn)}) {
        const ValueRange r = paramRangeOver(*op, 0, 0, 145);
        EXPECT_EQ(r.lo, -kInf);
        EXPECT_EQ(r.hi, kInf);
    }
}

}  // namespace
}  // namespace orvane
