// What each operation does and what its parameters mean, in units a person can read: the text
// `orvane-tool ops` prints and the README's operation table is generated from. Kept beside the
// catalog (op_catalog.h) and checked against it: every named parameter has its entry.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "scene/scene_node.h"

namespace orvane::scenetext {

struct ParamDoc {
    std::string_view meaning;  // what it does, with the unit (e.g. "x position, 32 = 1 unit")
    std::string_view range;    // the useful values (e.g. "0..255")
    std::string_view neutral;  // the value that changes nothing or the usual default ("" when none)
};

struct OpDoc {
    NodeCategory category;
    std::uint8_t type;
    std::string_view summary;
    ParamDoc params[12];  // by position; empty for parameters the type ignores
};

// The entry of one operation type, or nullptr when it has none.
const OpDoc* findOpDoc(NodeCategory category, std::uint8_t type);

}  // namespace orvane::scenetext
