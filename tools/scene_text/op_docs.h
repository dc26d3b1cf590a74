// What each operation does, which list it acts in and what its parameters mean, in units a
// person can read: the text `orvane-tool ops` prints and docs/operations.md's table is
// generated from, and what lint checks values against. The descriptions are written once, in
// the rows of each kind's operation table beside the handlers (src/<kind>/<kind>_ops.h); this
// is their view by node kind and type.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "scene/op_table.h"
#include "scene/operation.h"
#include "scene/scene_node.h"

namespace orvane::scenetext {

using ParamDoc = OpParam;  // meaning, range and neutral value of one parameter

struct OpDoc {
    NodeCategory category;
    std::uint8_t type;
    std::string_view summary;
    std::array<ParamDoc, OP_PARAM_COUNT> params;  // by position; empty for parameters the type ignores
    OpList list;                                  // the list it acts in
    bool replaces;       // it sets fields: a later one of its type in effect replaces what it set
    std::uint8_t reads;  // textures: bit i, the op-word field categoryInfo().fields[i] is read
};

// The entry of one operation type, or nullptr when it has none.
const OpDoc* findOpDoc(NodeCategory category, std::uint8_t type);

// The named value of that name, or of that number (nullptr when none has it).
const OpValue* findValue(OpValueList values, std::string_view name);
const OpValue* findValue(OpValueList values, int value);

// The named value a parameter word stands for exactly (the float of the value, bit for bit),
// or nullptr.
const OpValue* valueOfWord(OpValueList values, std::uint32_t word);

// "build", "anim" or "anim or build".
std::string_view listName(OpList list);

// The position of the parameter of that name, or -1.
int paramIndex(const OpDoc& doc, std::string_view name);

// When a parameter has an effect, in words ("only when mode is FOG_EXP or FOG_EXP2"); "" when
// it always has.
std::string needText(const OpDoc& doc, const ParamDoc& param);

// Whether parameter `index` has an effect with these values: its need holds, and so does the
// need of the parameter it depends on, and so on.
bool paramInEffect(const OpDoc& doc, int index, const ParamWords& values);
// The parameter along that chain whose need fails (its needText says why), or -1.
int failedNeed(const OpDoc& doc, int index, const ParamWords& values);

// A parameter truncated toward zero as the handlers read it; nothing for NaN and values
// beyond 32 bits.
std::optional<std::int64_t> wholeValue(float value);

// The key kind of that name ("step", "local", "smooth") or number.
const OpValue* findKeyKind(std::string_view name);
const OpValue* findKeyKind(std::uint8_t kind);

}  // namespace orvane::scenetext
