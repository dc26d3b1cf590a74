// The per-kind operation tables: dispatch from a table, the compile-time parameter lookup, and
// the order and description checks every real table is held to.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include <gtest/gtest.h>

#include "camera/camera_ops.h"
#include "mesh/mesh_ops.h"
#include "particles/particle_ops.h"
#include "scene/clock_ops.h"
#include "scene/op_table.h"
#include "shading/light_ops.h"
#include "texture/texture_ops.h"

namespace orvane {
namespace {

struct Recorder {
    std::uint8_t lastType = 0xFF;
    int calls = 0;
};

void recordA(Recorder& r, const Operation& op) {
    r.lastType = op.opType();
    r.calls += 1;
}
void recordB(Recorder& r, const Operation& op) {
    r.lastType = op.opType();
    r.calls += 10;
}

using TestDecl = OpDecl<void (*)(Recorder&, const Operation&)>;
constexpr std::uint8_t T_A = 0, T_NAMED_ONLY = 2, T_B = 5;
constexpr std::array<TestDecl, 3> TEST_OPS{{
    {ORVANE_OP(T_A), recordA, "a", {{"x", "x", "any", ""}, {}, {"y", "y", "any", ""}}},
    {ORVANE_OP(T_NAMED_ONLY), nullptr, "named only", {}},
    {ORVANE_OP(T_B), recordB, "b", {{}, {}, {}, {"z", "z", "any", ""}}},
}};

Operation opOfType(std::uint8_t type) {
    Operation op;
    op.word = OP_ENABLED | type;
    return op;
}

TEST(OpTable, DispatchRunsTheRowOfTheTypeAndNothingForOtherTypes) {
    const struct {
        std::uint8_t type;
        int calls;
    } cases[] = {{T_A, 1}, {T_B, 10}, {T_NAMED_ONLY, 0}, {1, 0}, {4, 0}, {6, 0}, {255, 0}};
    for (const auto& c : cases) {
        Recorder r;
        Operation op = opOfType(c.type);
        runOpFromTable<TEST_OPS>(r, op);
        EXPECT_EQ(r.calls, c.calls) << int(c.type);
        if (c.calls != 0) {
            EXPECT_EQ(r.lastType, c.type);
        }
    }
}

TEST(OpTable, ParameterNamesResolveToTheirIndicesAtCompileTime) {
    constexpr OpParams A = opParams(TEST_OPS, T_A);
    static_assert(A["x"] == 0 && A["y"] == 2);
    static_assert(opParams(TEST_OPS, T_B)["z"] == 3);
    // The rows' names are the constants' own spellings.
    EXPECT_EQ(TEST_OPS[0].name, "T_A");
    EXPECT_EQ(TEST_OPS[2].name, "T_B");
}

// The order checks the real tables are held to refuse gaps, disorder and repeats (checked
// when this file compiles).
static_assert(opsSortedByType(TEST_OPS) && !opsDenseByType(TEST_OPS));
constexpr std::array<TestDecl, 2> DENSE{{{0, "a", nullptr, "a", {}}, {1, "b", nullptr, "b", {}}}};
constexpr std::array<TestDecl, 2> SWAPPED{{{1, "b", nullptr, "b", {}}, {0, "a", nullptr, "a", {}}}};
constexpr std::array<TestDecl, 2> REPEATED{{{1, "a", nullptr, "a", {}}, {1, "b", nullptr, "b", {}}}};
static_assert(opsDenseByType(DENSE) && opsSortedByType(DENSE));
static_assert(!opsDenseByType(SWAPPED) && !opsSortedByType(SWAPPED));
static_assert(!opsSortedByType(REPEATED));

// The description check every real table is held to refuses each way a row can go wrong: no
// summary, a name without a meaning or range, a description on a parameter the type ignores
// (the row's positions shifted), and a name given twice (the second unreadable by name).
constexpr OpParam NAMED{"x", "x", "any", ""};
constexpr std::array<TestDecl, 1> DESCRIBED{{{0, "a", nullptr, "a", {NAMED, {}, {"y", "y", "any", "0"}}}}};
static_assert(opsDescribed(DESCRIBED));
constexpr std::array<std::array<TestDecl, 1>, 6> BADLY_DESCRIBED{{
    {{{0, "a", nullptr, "", {NAMED}}}},
    {{{0, "a", nullptr, "a", {{"x", "", "any", ""}}}}},
    {{{0, "a", nullptr, "a", {{"x", "x", "", ""}}}}},
    {{{0, "a", nullptr, "a", {{"", "shifted", "any", ""}}}}},
    {{{0, "a", nullptr, "a", {{"", "", "", "", OpParamRef::Texture}}}}},
    {{{0, "a", nullptr, "a", {NAMED, {}, NAMED}}}},
}};
static_assert(std::ranges::none_of(BADLY_DESCRIBED, [](const auto& ops) { return opsDescribed(ops); }));

TEST(OpTable, ParamsBeyondTheListAreIgnoredAndSharedDescriptionsTakeTheRowsName) {
    constexpr OpParams P{NAMED, named("eye_x", NAMED)};
    static_assert(P["x"] == 0 && P["eye_x"] == 1);
    EXPECT_EQ(P.names()[1], "eye_x");
    EXPECT_EQ(P.list[1].meaning, "x");
    EXPECT_TRUE(P.names()[2].empty());
}

}  // namespace
}  // namespace orvane
