// The one declaration of a node kind's operations: for each type its name, its handler and
// the names of its parameters, in one constexpr table per kind (<kind>_op_table.h beside the
// handlers). The node's dispatch calls the handler from the table; the scene text catalog
// (tools/scene_text/op_catalog.cpp) takes names and parameter names from the same table; the
// handlers read their parameters by those names, resolved at compile time to plain indices
// (the generated code is the same as with a literal index).
//
// Adding an operation: its type constant (<kind>_ops.h), its handler, one row in its kind's
// table, its parameters' units and ranges (tools/scene_text/op_docs.cpp, whose test checks that
// every named parameter is described) and its test. A type without a row is written by number
// in scene text and does nothing in the engine.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "scene/operation.h"

namespace orvane {

// Lower-case parameter names by index; "" where the type ignores the parameter.
using OpParamNames = std::array<std::string_view, OP_PARAM_COUNT>;

// The parameter layout of one operation type. `P["name"]` is the index of the parameter of
// that name, found at compile time; a name the type does not have fails to compile.
struct OpParams {
    OpParamNames names{};

    consteval int operator[](std::string_view name) const {
        if (name.empty()) throw "a parameter has a name";
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name) return static_cast<int>(i);
        throw "the operation has no parameter of this name";
    }
};

// One row of a kind's table. Handler is the kind's handler pointer type; a null handler
// means the type is named but run elsewhere (the texture node's resize, the camera effects the
// frame draws from the camera's list).
template <class Handler>
struct OpDecl {
    std::uint8_t type;
    std::string_view name;  // e.g. "TEX_PLASMA", spelt like the type's constant
    Handler run;
    OpParams params;
};

// Expands to a type constant's value and its own spelling, so a row's name and type cannot
// drift apart.
#define ORVANE_OP(constant) constant, #constant

// Rows in strictly increasing type order (the catalog and the lookups rely on it).
template <class Decl, std::size_t N>
constexpr bool opsSortedByType(const std::array<Decl, N>& ops) {
    for (std::size_t i = 1; i < N; ++i)
        if (ops[i - 1].type >= ops[i].type) return false;
    return true;
}

// Row i has type i: the table can be indexed by type with no empty slot.
template <class Decl, std::size_t N>
constexpr bool opsDenseByType(const std::array<Decl, N>& ops) {
    for (std::size_t i = 0; i < N; ++i)
        if (ops[i].type != i) return false;
    return true;
}

// The row of a type, or nullptr. Tables are short (at most 23 rows) and sorted.
template <class Decl, std::size_t N>
constexpr const Decl* findOpDecl(const std::array<Decl, N>& ops, std::uint8_t type) {
    for (const Decl& d : ops)
        if (d.type == type) return &d;
    return nullptr;
}

// The parameter layout of a type, for `constexpr OpParams P = opParams(TABLE, TYPE);` in a
// handler file; a type without a row fails to compile.
template <class Decl, std::size_t N>
consteval OpParams opParams(const std::array<Decl, N>& ops, std::uint8_t type) {
    const Decl* d = findOpDecl(ops, type);
    if (d == nullptr) throw "the type has no row in its table";
    return d->params;
}

// The handlers laid out by type over all 256 values of the type byte (null where a type has
// no row or its row no handler), so the dispatch is one load and one call.
template <class Decl, std::size_t N>
constexpr auto handlersByType(const std::array<Decl, N>& ops) {
    std::array<decltype(Decl::run), 256> byType{};
    for (const Decl& d : ops) byType[d.type] = d.run;
    return byType;
}

// Runs the handler of op's type from TABLE; a type without a row, or whose row has no
// handler, does nothing.
template <const auto& TABLE, class Node, class Op>
void runOpFromTable(Node& node, Op& op) {
    static constexpr auto byType = handlersByType(TABLE);
    const auto run = byType[op.opType()];
    if (run != nullptr) run(node, op);
}

}  // namespace orvane
