// The per-kind operation tables: dispatch from a table, the compile-time parameter lookup, the
// order checks, and that every real table's parameter names are usable as names.
#include <array>
#include <cstdint>
#include <string_view>

#include <gtest/gtest.h>

#include "camera/camera_op_table.h"
#include "mesh/mesh_op_table.h"
#include "particles/particle_op_table.h"
#include "scene/clock_op_table.h"
#include "scene/op_table.h"
#include "shading/light_op_table.h"
#include "texture/texture_op_table.h"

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
    {ORVANE_OP(T_A), recordA, {{"x", "", "y"}}},
    {ORVANE_OP(T_NAMED_ONLY), nullptr, {}},
    {ORVANE_OP(T_B), recordB, {{"", "", "", "z"}}},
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
constexpr std::array<TestDecl, 2> DENSE{{{0, "a", nullptr, {}}, {1, "b", nullptr, {}}}};
constexpr std::array<TestDecl, 2> SWAPPED{{{1, "b", nullptr, {}}, {0, "a", nullptr, {}}}};
constexpr std::array<TestDecl, 2> REPEATED{{{1, "a", nullptr, {}}, {1, "b", nullptr, {}}}};
static_assert(opsDenseByType(DENSE) && opsSortedByType(DENSE));
static_assert(!opsDenseByType(SWAPPED) && !opsSortedByType(SWAPPED));
static_assert(!opsSortedByType(REPEATED));

// A name a handler could not look up (a repeat within one row) would make the second parameter
// unreachable by name.
template <class Decl, std::size_t N>
void expectNoRepeatedNames(const std::array<Decl, N>& ops) {
    for (const Decl& d : ops)
        for (std::size_t i = 0; i < d.params.names.size(); ++i)
            for (std::size_t j = i + 1; j < d.params.names.size(); ++j)
                if (!d.params.names[i].empty()) {
                    EXPECT_NE(d.params.names[i], d.params.names[j]) << d.name << " parameter " << j;
                }
}

TEST(OpTable, NoRowOfAnyKindRepeatsAParameterName) {
    expectNoRepeatedNames(TEXTURE_OPS);
    expectNoRepeatedNames(MESH_OPS);
    expectNoRepeatedNames(LIGHT_OPS);
    expectNoRepeatedNames(CAMERA_OPS);
    expectNoRepeatedNames(CLOCK_OPS);
    expectNoRepeatedNames(PARTICLE_OPS);
}

}  // namespace
}  // namespace orvane
