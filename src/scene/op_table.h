// The one declaration of a node kind's operations: for each type its name, its handler, a
// summary and its parameters (name, meaning with unit, useful range, neutral value, and the
// kind of node a reference parameter names), in one constexpr table per kind (<kind>_ops.h,
// beside the type constants and the handler declarations). The node's dispatch calls the
// handler from the table; the scene text catalog, `orvane-tool ops` and the operation table of
// docs/operations.md (tools/scene_text/) read names and descriptions from the same rows; the
// handlers read their parameters by name, resolved at compile time to plain indices (the
// generated code is the same as with a literal index). The descriptions are only read at
// compile time by the engine, so none of their text is linked into the demo.
//
// Adding an operation: its type constant, handler declaration and row (<kind>_ops.h), the
// handler, and its test. A type without a row is written by number in scene text and does
// nothing in the engine.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "scene/operation.h"

namespace orvane {

// Lower-case parameter names by index; "" where the type ignores the parameter.
using OpParamNames = std::array<std::string_view, OP_PARAM_COUNT>;

// What a parameter that holds another node's position names (the position as a float; -1
// names none). Scene text writes such a parameter as @name.
enum class OpParamRef : std::uint8_t {
    None,  // a plain value
    Texture,
    TextureOrCapture,  // a texture, or -2 for the capture texture
    Mesh,
    Camera,
};

// One parameter of an operation type. A parameter the type ignores is `{}`: no name and no
// description.
struct OpParam {
    std::string_view name;     // lower case, as scene text and the handlers write it
    std::string_view meaning;  // what it does, with its unit (e.g. "radius, 256ths of the edge")
    std::string_view range;    // the useful values (e.g. "0..255")
    std::string_view neutral;  // the value that changes nothing or the usual default; "" when none
    OpParamRef ref = OpParamRef::None;
};

// A shared description under a row's own parameter name: named("eye_x", X_32).
consteval OpParam named(std::string_view name, OpParam param) {
    param.name = name;
    return param;
}

// The parameters of one operation type, by position. `P["name"]` is the index of the parameter
// of that name, found at compile time; a name the type does not have fails to compile.
struct OpParams {
    std::array<OpParam, OP_PARAM_COUNT> list{};

    constexpr OpParams() = default;
    consteval OpParams(std::initializer_list<OpParam> params) {
        if (params.size() > list.size()) throw "an operation has at most twelve parameters";
        std::size_t i = 0;
        for (const OpParam& p : params) list[i++] = p;
    }

    consteval int operator[](std::string_view name) const {
        if (name.empty()) throw "a parameter has a name";
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].name == name) return static_cast<int>(i);
        throw "the operation has no parameter of this name";
    }

    constexpr OpParamNames names() const {
        OpParamNames out{};
        for (std::size_t i = 0; i < list.size(); ++i) out[i] = list[i].name;
        return out;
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
    std::string_view summary;  // what the operation does, for `orvane-tool ops` and docs/operations.md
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

// Every row has a summary; every named parameter a meaning and a range, and a parameter
// without a name no description (which would mean the row's positions are shifted), and no
// two parameters of a row share a name (the second could not be read by name).
template <class Decl, std::size_t N>
constexpr bool opsDescribed(const std::array<Decl, N>& ops) {
    for (const Decl& d : ops) {
        if (d.summary.empty()) return false;
        for (std::size_t i = 0; i < d.params.list.size(); ++i) {
            const OpParam& p = d.params.list[i];
            const bool named = !p.name.empty();
            if (named != !p.meaning.empty() || named != !p.range.empty()) return false;
            if (!named && (!p.neutral.empty() || p.ref != OpParamRef::None)) return false;
            for (std::size_t j = i + 1; named && j < d.params.list.size(); ++j)
                if (d.params.list[j].name == p.name) return false;
        }
    }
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
