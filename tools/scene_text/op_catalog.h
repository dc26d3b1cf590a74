// The operation catalog of the scene text format: for each node kind, the named operation
// types with the names of their parameters, and (textures only) the op-word operand bits
// that the text writes by name. The compiler and the decompiler both read these tables;
// a type that is not listed is written by number.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "scene/op_table.h"
#include "scene/scene_node.h"

namespace orvane::scenetext {

// One named operation type of one node kind.
struct OpInfo {
    std::uint8_t type;
    std::string_view name;                    // e.g. "TEX_PLASMA"
    std::array<std::string_view, 12> params;  // lower-case parameter names; "" where the parameter has no meaning/name
};

// A group of op-word operand bits that the text format writes by name (texture ops only:
// blend = bits 8-15 with BLEND_* names, smooth = bit 16 as a flag, edge = bits 17-18 with EDGE_*
// names), declared beside the texture operations (texture_ops.h).
using WordField = OpWordField;

struct CategoryInfo {
    NodeCategory category;
    std::string_view keyword;           // "texture", "mesh", "light", "camera", "clock", "particles"
    std::span<const OpInfo> ops;        // sorted by type
    std::span<const WordField> fields;  // empty except for textures
};

// A parameter that holds another node's position (as a float; -1 names none): the kind of node
// it names, and whether the capture texture (position -2) may stand there too.
struct ReferenceParam {
    NodeCategory target;
    bool capture;
};
inline constexpr int NO_NODE_POSITION = -1;
inline constexpr int CAPTURE_TEXTURE_POSITION = -2;  // MESH_TEXTURES only

// The reference a parameter holds, or none for a parameter that holds a plain value.
const ReferenceParam* referenceParam(NodeCategory category, std::uint8_t type, int param);

// A category outside the six yields an entry with no keyword, no ops and no fields.
const CategoryInfo& categoryInfo(NodeCategory category);
const OpInfo* findOp(NodeCategory category, std::uint8_t type);            // nullptr when unnamed
const OpInfo* findOpByName(NodeCategory category, std::string_view name);  // nullptr when unknown

}  // namespace orvane::scenetext
