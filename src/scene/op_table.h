// The one declaration of a node kind's operations: for each type its name, its handler, a
// summary, the list it acts in, and its parameters (name, meaning with unit, useful range,
// neutral value, the kind of node a reference parameter names, named values for a parameter
// that chooses a mode, and when the parameter matters), in one constexpr table per kind (<kind>_ops.h,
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
#include <span>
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

// Which list an operation acts in. The build pass applies a texture's build list and then its
// anim list, a mesh's anim list and then its build list, and of every other node only the anim
// list; afterwards only anim lists run, every frame their node is live, with their keys.
enum class OpList : std::uint8_t {
    Build,  // makes the node's pixels or triangles: in anim it acts once, at the build, with its
            // own values, and its later frames never reach the screen (nothing is uploaded again)
    Anim,   // acts only in anim: the node's build list is never applied
    Both,   // sets fields: in build once, in anim every frame (keys act only there)
};

// A named value of a parameter (or of a texture op-word field): scene text may write the name,
// which compiles to exactly the number.
struct OpValue {
    int value;
    std::string_view name;     // upper case with a prefix per meaning, e.g. "CULL_NONE"
    std::string_view meaning;  // one line: what it does and what it needs
};

// A parameter's named values: a view of a constexpr table, made by valueList(TABLE). (A
// member with a constructor, std::span's included, makes g++ 12 refuse the tables' constant
// evaluation; this plain aggregate does not.)
struct OpValueList {
    const OpValue* first = nullptr;
    std::size_t count = 0;

    constexpr const OpValue* begin() const { return first; }
    constexpr const OpValue* end() const { return first + count; }
    constexpr std::size_t size() const { return count; }
    constexpr bool empty() const { return count == 0; }
    constexpr const OpValue& operator[](std::size_t i) const { return first[i]; }
};

template <std::size_t N>
constexpr OpValueList valueList(const std::array<OpValue, N>& values) {
    return {values.data(), N};
}

// When a parameter has an effect at all, as a test of another parameter of the same operation
// (whose own need must hold too). Engine tests are strict: "> 0" is false for 0 and NaN.
enum class OpNeedKind : std::uint8_t {
    None,
    Positive,     // the other parameter > 0
    NotPositive,  // the other parameter not > 0
    NonZero,      // the other parameter != 0
    WholeIn,      // the other parameter truncated toward zero lies in lo..hi
    WholeNot,     // the other parameter truncated toward zero is not lo
};
struct OpNeed {
    OpNeedKind kind = OpNeedKind::None;
    const char* param = nullptr;  // the other parameter's name (a pointer: see OpValueList)
    int lo = 0;
    int hi = 0;
};
inline constexpr int OP_NEED_NO_LIMIT = 0x7FFFFFFF;

consteval OpNeed needsPositive(const char* param) { return {OpNeedKind::Positive, param}; }
consteval OpNeed needsNotPositive(const char* param) { return {OpNeedKind::NotPositive, param}; }
consteval OpNeed needsNonZero(const char* param) { return {OpNeedKind::NonZero, param}; }
consteval OpNeed needsWhole(const char* param, int lo, int hi = OP_NEED_NO_LIMIT) {
    return {OpNeedKind::WholeIn, param, lo, hi};
}
consteval OpNeed needsWholeNot(const char* param, int value) { return {OpNeedKind::WholeNot, param, value, value}; }

// One parameter of an operation type. A parameter the type ignores is `{}`: no name and no
// description.
struct OpParam {
    std::string_view name;     // lower case, as scene text and the handlers write it
    std::string_view meaning;  // what it does, with its unit (e.g. "radius, 256ths of the edge")
    std::string_view range;    // the useful values (e.g. "0..255")
    std::string_view neutral;  // the value that changes nothing or the usual default; "" when none
    OpParamRef ref = OpParamRef::None;
    OpValueList values{};          // named values, for a parameter that chooses a mode
    const char* others = nullptr;  // what any value without a name does; none when the names
                                   // are only landmarks (a "> 0" switch)
    OpNeed needs{};                // when the parameter has an effect; None: always
};

// A shared description with named values: modes(PARAM, VALUES, "what other values do").
template <std::size_t N>
consteval OpParam modes(OpParam param, const std::array<OpValue, N>& values, const char* others = nullptr) {
    param.values = valueList(values);
    param.others = others;
    return param;
}

// A description that has an effect only when `need` holds: needing(RED_256, needsPositive("clear")).
consteval OpParam needing(OpParam param, OpNeed need) {
    param.needs = need;
    return param;
}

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

// A group of op-word operand bits that scene text writes by name (texture operations: blend=,
// smooth, edge=). A one-bit field without value names is a flag, written by its key alone.
struct OpWordField {
    std::string_view key;  // "blend", "smooth", "edge"
    int shift;
    int width;                 // in bits
    OpValueList values;        // by value; empty for a flag
    std::string_view meaning;  // what the field does
    std::string_view others;   // what a value without a name does; "" for a flag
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
    OpList list = OpList::Anim;  // the default of the kinds whose build list is never applied
};

// Every row of a table acts in `list` (a kind whose node applies only one of its lists).
template <class Decl, std::size_t N>
constexpr bool opsActIn(const std::array<Decl, N>& ops, OpList list) {
    for (const Decl& d : ops)
        if (d.list != list) return false;
    return true;
}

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

// Named values are named, described and distinct; "what other values do" comes with names.
constexpr bool valuesDescribed(const OpParam& p) {
    if (p.others != nullptr && (p.values.empty() || std::string_view(p.others).empty())) return false;
    for (std::size_t i = 0; i < p.values.size(); ++i) {
        if (p.values[i].name.empty() || p.values[i].meaning.empty()) return false;
        for (std::size_t j = i + 1; j < p.values.size(); ++j)
            if (p.values[j].name == p.values[i].name || p.values[j].value == p.values[i].value) return false;
    }
    return true;
}

// A need names another parameter of the same row.
constexpr bool needResolves(const OpParams& params, const OpParam& p) {
    if (p.needs.kind == OpNeedKind::None) return p.needs.param == nullptr;
    if (p.needs.param == nullptr || p.needs.param == p.name) return false;
    for (const OpParam& other : params.list)
        if (!other.name.empty() && other.name == p.needs.param) return true;
    return false;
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
            if (!named && (!p.neutral.empty() || p.ref != OpParamRef::None || !p.values.empty() ||
                           p.needs.kind != OpNeedKind::None))
                return false;
            if (!valuesDescribed(p) || !needResolves(d.params, p)) return false;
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
