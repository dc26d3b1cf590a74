// What each operation does and what its parameters mean, in units a person can read: the text
// `orvane-tool ops` prints and docs/operations.md's table is generated from. The descriptions
// are written once, in the rows of each kind's operation table beside the handlers
// (src/<kind>/<kind>_ops.h); this is their view by node kind and type.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "scene/op_table.h"
#include "scene/scene_node.h"

namespace orvane::scenetext {

using ParamDoc = OpParam;  // meaning, range and neutral value of one parameter

struct OpDoc {
    NodeCategory category;
    std::uint8_t type;
    std::string_view summary;
    std::array<ParamDoc, OP_PARAM_COUNT> params;  // by position; empty for parameters the type ignores
};

// The entry of one operation type, or nullptr when it has none.
const OpDoc* findOpDoc(NodeCategory category, std::uint8_t type);

}  // namespace orvane::scenetext
