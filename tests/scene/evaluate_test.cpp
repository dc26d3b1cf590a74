// Key-frame evaluation: which keys a time selects, the step/local/smooth control points, and
// bit-exact results of the linear and Catmull-Rom segments.
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "scene/operation.h"

namespace orvane {
namespace {

using Values = std::array<float, OP_PARAM_COUNT>;

constexpr float kInf = std::numeric_limits<float>::infinity();

Values filled(float v) {
    Values values;
    values.fill(v);
    return values;
}

OpKey* addKey(Operation& op, float time, std::uint8_t kind, const Values& values) {
    auto key = std::make_unique<OpKey>();
    key->time = time;
    key->kind = kind;
    for (std::size_t i = 0; i < values.size(); ++i) key->values[i] = std::bit_cast<std::uint32_t>(values[i]);
    return op.keys.append(std::move(key));
}

// Parameters no evaluation produces: integers and a NaN payload, as the loader may leave them.
ParamWords sentinelWords() {
    ParamWords words;
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = 0x7FC0BEE0u + static_cast<std::uint32_t>(i);
    return words;
}

// The plain formulas, in float, with the same order of operations as the evaluation: each
// product and sum is rounded to float before it is used again.
float linear(float a, float b, float u) { return (1.0f - u) * a + u * b; }

float catmullRom(float p0, float p1, float p2, float p3, float u) {
    const float A = ((-1.0f * p0 + 3.0f * p1) - 3.0f * p2) + p3;
    const float B = ((2.0f * p0 - 5.0f * p1) + 4.0f * p2) - p3;
    const float C = -1.0f * p0 + p2;
    const float D = 2.0f * p1;
    const float u2 = u * u;
    const float u3 = u2 * u;
    return 0.5f * (((u3 * A + u2 * B) + u * C) + D);
}

// Twelve different, awkward values per key so that rounding differences show.
Values awkwardValues(int key) {
    Values v;
    for (int i = 0; i < OP_PARAM_COUNT; ++i)
        v[static_cast<std::size_t>(i)] = 0.1f * static_cast<float>(i + 1) * (key % 2 != 0 ? -3.3f : 1.7f) +
                                         static_cast<float>(key) * 1.23f + static_cast<float>(i * i) * 0.0371f;
    return v;
}

// ---- which key a time selects -----------------------------------------------------------

TEST(EvaluateSelection, NoKeysNeverChangeTheParameters) {
    Operation op;
    op.params = sentinelWords();
    for (float t : {-1.0f, 0.0f, 1e9f, kInf, -kInf, std::numeric_limits<float>::quiet_NaN()}) {
        op.evaluate(t);
        EXPECT_EQ(op.params, sentinelWords()) << "t = " << t;
    }
}

TEST(EvaluateSelection, OneKeyCopiesUpToItsTimeAndKeepsAfter) {
    const Values values = awkwardValues(3);
    ParamWords keyWords;
    for (std::size_t i = 0; i < values.size(); ++i) keyWords[i] = std::bit_cast<std::uint32_t>(values[i]);
    struct Case {
        float t;
        bool copies;
    };
    for (const Case& c : {Case{-kInf, true}, Case{-1e30f, true}, Case{0.0f, true}, Case{5.0f, true},
                          Case{std::nextafter(5.0f, kInf), false}, Case{6.0f, false}, Case{kInf, false}}) {
        Operation op;
        addKey(op, 5.0f, KEY_SMOOTH, values);
        op.params = sentinelWords();
        op.evaluate(c.t);
        EXPECT_EQ(op.params, c.copies ? keyWords : sentinelWords()) << "t = " << c.t;
    }
}

TEST(EvaluateSelection, AfterTheLastKeyTheLastEvaluationIsKept) {
    Operation op;
    addKey(op, 0.0f, KEY_SMOOTH, filled(0.0f));
    addKey(op, 10.0f, KEY_SMOOTH, filled(10.0f));
    op.evaluate(2.5f);
    EXPECT_EQ(op.param(0), 2.5f);
    op.evaluate(11.0f);
    EXPECT_EQ(op.param(0), 2.5f) << "the last key's values are not applied after its time";
}

TEST(EvaluateSelection, TimeExactlyAtALaterKeyGivesThatKeysValues) {
    // At the tail's own time the tail is K2 with u = 1; a rule that needed a key strictly
    // after t would find none and keep the old parameters.
    Operation op;
    addKey(op, 0.0f, KEY_SMOOTH, filled(0.0f));
    addKey(op, 1.0f, KEY_SMOOTH, filled(10.0f));
    addKey(op, 2.0f, KEY_SMOOTH, filled(20.0f));
    op.params = sentinelWords();
    op.evaluate(2.0f);
    for (int i = 0; i < OP_PARAM_COUNT; ++i) EXPECT_EQ(op.param(i), 20.0f) << i;
    op.evaluate(1.0f);
    for (int i = 0; i < OP_PARAM_COUNT; ++i) EXPECT_EQ(op.param(i), 10.0f) << i;
}

TEST(EvaluateSelection, HeadKeyValuesAreCopiedBitForBit) {
    const ParamWords words = {0x7FC12345u, 0xFFA00001u, 0x7F800001u, 0x80000000u, 0x00000001u, 0x12345678u,
                              0xFFFFFFFFu, 0x7F800000u, 0xFF800000u, 0x00000003u, 0x3F800000u, 0xDEADBEEFu};
    Operation op;
    auto key = std::make_unique<OpKey>();
    key->time = 1.0f;
    key->values = words;
    op.keys.append(std::move(key));
    addKey(op, 2.0f, KEY_SMOOTH, filled(0.0f));
    addKey(op, 3.0f, KEY_SMOOTH, filled(0.0f));
    op.evaluate(0.5f);
    EXPECT_EQ(op.params, words);
    op.params = {};
    op.evaluate(1.0f);
    EXPECT_EQ(op.params, words);
}

// ---- step keys --------------------------------------------------------------------------

// The timeline's camera cuts: four step keys at 0, 57.96, 95.6 and 136 s giving 0, 1, 2, 1.
TEST(EvaluateStep, CameraCutsSwitchStrictlyAfterEachKeyAndTheLastNeverTakesEffect) {
    Operation op;
    addKey(op, 0.0f, KEY_STEP, filled(0.0f));
    addKey(op, 57.96f, KEY_STEP, filled(1.0f));
    addKey(op, 95.6f, KEY_STEP, filled(2.0f));
    addKey(op, 136.0f, KEY_STEP, filled(1.0f));
    struct Case {
        float t;
        float expected;
    };
    // Evaluated in this order, as the timeline runs: after 136 the parameters stay.
    const Case cases[] = {
        {0.0f, 0.0f},
        {30.0f, 0.0f},
        {57.96f, 0.0f},
        {std::nextafter(57.96f, kInf), 1.0f},
        {80.0f, 1.0f},
        {95.6f, 1.0f},
        {std::nextafter(95.6f, kInf), 2.0f},
        {120.0f, 2.0f},
        {136.0f, 2.0f},
        {std::nextafter(136.0f, kInf), 2.0f},
        {140.0f, 2.0f},
        {145.0f, 2.0f},
    };
    for (const Case& c : cases) {
        op.evaluate(c.t);
        for (int i = 0; i < OP_PARAM_COUNT; ++i) ASSERT_EQ(op.param(i), c.expected) << "t = " << c.t << ", " << i;
    }
}

TEST(EvaluateStep, ATimelineStartingAfterTheLastKeyKeepsTheScriptValues) {
    Operation op;
    addKey(op, 0.0f, KEY_STEP, filled(0.0f));
    addKey(op, 57.96f, KEY_STEP, filled(1.0f));
    addKey(op, 136.0f, KEY_STEP, filled(1.0f));
    op.params = sentinelWords();
    op.evaluate(140.0f);
    EXPECT_EQ(op.params, sentinelWords());
}

TEST(EvaluateLinear, TwoKeysInterpolateLinearlyWhateverTheirKinds) {
    const std::uint8_t kinds[][2] = {{0, 0}, {1, 1}, {2, 2}, {0, 2}, {2, 0}, {7, 0}, {255, 1}};
    for (const auto& k : kinds) {
        Operation op;
        addKey(op, 0.0f, k[0], filled(0.0f));
        addKey(op, 10.0f, k[1], filled(10.0f));
        op.evaluate(2.5f);
        EXPECT_EQ(op.param(0), 2.5f) << int(k[0]) << "," << int(k[1]);
        EXPECT_EQ(op.param(11), 2.5f) << int(k[0]) << "," << int(k[1]);
    }
}

// ---- spline segments ----------------------------------------------------------------------

TEST(EvaluateSpline, ThreeSmoothKeysAtHalfASecond) {
    Operation op;
    addKey(op, 0.0f, KEY_SMOOTH, filled(0.0f));
    addKey(op, 1.0f, KEY_SMOOTH, filled(10.0f));
    addKey(op, 2.0f, KEY_SMOOTH, filled(20.0f));
    op.evaluate(0.5f);
    for (int i = 0; i < OP_PARAM_COUNT; ++i) EXPECT_EQ(op.param(i), 4.375f) << i;
}

// The light colour keys are stored out of time order (57.04, 0.0, 58.08), all local.
TEST(EvaluateSpline, UnsortedLocalKeysUseStoredOrder) {
    const Values first = awkwardValues(0), second = awkwardValues(1), third = awkwardValues(2);
    Operation op;
    addKey(op, 57.04f, KEY_LOCAL, first);
    addKey(op, 0.0f, KEY_LOCAL, second);
    addKey(op, 58.08f, KEY_LOCAL, third);

    for (float t : {-1.0f, 0.0f, 30.0f, 57.04f}) {
        op.params = {};
        op.evaluate(t);
        for (int i = 0; i < OP_PARAM_COUNT; ++i)
            ASSERT_EQ(op.param(i), first[static_cast<std::size_t>(i)]) << "t = " << t << ", " << i;
    }
    // Segment from the 0.0 key to the 58.08 key; the 57.04 key is not used as P0.
    int sensitive = 0;
    for (float t : {std::nextafter(57.04f, kInf), 57.5f, 58.0f, 58.08f}) {
        op.evaluate(t);
        const float u = t / 58.08f;
        for (std::size_t i = 0; i < OP_PARAM_COUNT; ++i) {
            const float expected = catmullRom(second[i], second[i], third[i], third[i], u);
            ASSERT_EQ(std::bit_cast<std::uint32_t>(op.param(static_cast<int>(i))),
                      std::bit_cast<std::uint32_t>(expected))
                << "t = " << t << ", " << i;
            if (catmullRom(first[i], second[i], third[i], third[i], u) != expected) ++sensitive;
        }
    }
    EXPECT_GT(sensitive, 0) << "fixture cannot tell P0 = K1 from P0 = the stored first key";
    const ParamWords atEnd = op.params;
    op.evaluate(60.0f);
    EXPECT_EQ(op.params, atEnd);
}

// Which keys serve as P0..P3 for a segment, by the kinds of K1 and K2.
TEST(EvaluateSpline, ControlPointsFollowTheKindsOfTheSegmentEnds) {
    const float times[4] = {0.0f, 1.0f, 2.0f, 3.0f};
    struct Case {
        std::uint8_t kinds[4];
        float t;
        int p[4];  // key positions used as P0, P1, P2, P3
    };
    const Case cases[] = {
        {{2, 2, 2, 2}, 1.5f, {0, 1, 2, 3}}, {{0, 2, 2, 0}, 1.5f, {0, 1, 2, 3}},  // the outer keys' own kinds do not
                                                                                 // matter
        {{2, 1, 2, 2}, 1.5f, {1, 1, 2, 3}}, {{2, 2, 1, 2}, 1.5f, {0, 1, 2, 2}}, {{2, 7, 255, 2}, 1.5f, {1, 1, 2, 2}},
        {{2, 2, 0, 2}, 1.5f, {0, 1, 2, 2}},                                      // a step K2 only stands in for P3
        {{2, 0, 2, 2}, 1.5f, {1, 1, 1, 1}},                                      // a step K1 holds its values
        {{2, 0, 1, 2}, 1.9f, {1, 1, 1, 1}}, {{2, 2, 2, 2}, 0.5f, {0, 0, 1, 2}},  // first segment: no key before K1
        {{0, 2, 2, 2}, 0.5f, {0, 0, 0, 0}}, {{2, 2, 2, 2}, 2.5f, {1, 2, 3, 3}},  // last segment: no key after K2
        {{2, 2, 2, 2}, 1.0f, {0, 0, 1, 2}},  // at key 1's time: the first segment at u = 1
    };
    Values values[4];
    for (int k = 0; k < 4; ++k) values[k] = awkwardValues(k);

    for (const Case& c : cases) {
        Operation op;
        for (int k = 0; k < 4; ++k) addKey(op, times[k], c.kinds[k], values[k]);
        op.evaluate(c.t);
        const int k2 = c.t <= 1.0f ? 1 : c.t <= 2.0f ? 2 : 3;
        const float u = (c.t - times[k2 - 1]) / (times[k2] - times[k2 - 1]);
        for (std::size_t i = 0; i < OP_PARAM_COUNT; ++i) {
            const float expected =
                catmullRom(values[c.p[0]][i], values[c.p[1]][i], values[c.p[2]][i], values[c.p[3]][i], u);
            EXPECT_EQ(std::bit_cast<std::uint32_t>(op.param(static_cast<int>(i))),
                      std::bit_cast<std::uint32_t>(expected))
                << "kinds " << int(c.kinds[0]) << int(c.kinds[1]) << int(c.kinds[2]) << int(c.kinds[3])
                << ", t = " << c.t << ", param " << i;
        }
    }
}

// ---- bit-exact arithmetic -----------------------------------------------------------------

// A reordering of the arithmetic (Horner form, a + u(b - a), fused multiply-add) changes the
// last bits of some results; these fixtures are checked to be sensitive to that.
TEST(EvaluateBitExact, CatmullRomSegmentMatchesThePlainFormula) {
    const float times[4] = {0.0f, 1.0f, 2.5f, 4.0f};
    Values values[4];
    Operation op;
    for (int k = 0; k < 4; ++k) {
        values[k] = awkwardValues(k);
        addKey(op, times[k], KEY_SMOOTH, values[k]);
    }
    int sensitive = 0;
    for (float t : {1.1f, 1.37f, 1.5f, 1.999f, 2.2f, 2.49f}) {
        op.evaluate(t);
        const float u = (t - 1.0f) / (2.5f - 1.0f);
        for (std::size_t i = 0; i < OP_PARAM_COUNT; ++i) {
            const float p0 = values[0][i], p1 = values[1][i], p2 = values[2][i], p3 = values[3][i];
            const float expected = catmullRom(p0, p1, p2, p3, u);
            ASSERT_EQ(std::bit_cast<std::uint32_t>(op.param(static_cast<int>(i))),
                      std::bit_cast<std::uint32_t>(expected))
                << "t = " << t << ", param " << i;
            const float A = ((-1.0f * p0 + 3.0f * p1) - 3.0f * p2) + p3;
            const float B = ((2.0f * p0 - 5.0f * p1) + 4.0f * p2) - p3;
            const float C = -1.0f * p0 + p2;
            const float horner = 0.5f * (((A * u + B) * u + C) * u + 2.0f * p1);
            if (horner != expected) ++sensitive;
        }
    }
    EXPECT_GT(sensitive, 0) << "fixture does not tell the operation order apart";
}

TEST(EvaluateBitExact, TwoKeySegmentMatchesThePlainFormula) {
    const Values a = awkwardValues(5), b = awkwardValues(8);
    Operation op;
    addKey(op, 0.25f, KEY_SMOOTH, a);
    addKey(op, 3.0f, KEY_STEP, b);
    int sensitive = 0;
    for (float t : {0.3f, 0.77f, 1.0f, 1.6f, 2.345f, 2.9f}) {
        op.evaluate(t);
        const float u = (t - 0.25f) / (3.0f - 0.25f);
        for (std::size_t i = 0; i < OP_PARAM_COUNT; ++i) {
            const float expected = linear(a[i], b[i], u);
            ASSERT_EQ(std::bit_cast<std::uint32_t>(op.param(static_cast<int>(i))),
                      std::bit_cast<std::uint32_t>(expected))
                << "t = " << t << ", param " << i;
            if (a[i] + u * (b[i] - a[i]) != expected) ++sensitive;
        }
    }
    EXPECT_GT(sensitive, 0) << "fixture does not tell the operation order apart";
}

}  // namespace
}  // namespace orvane
