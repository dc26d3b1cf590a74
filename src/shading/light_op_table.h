// The light operations, declared once: type, name, handler and parameter names. LightNode's
// applyOp runs the handler from this table and the scene text catalog takes its names from
// it; other types do nothing.
#pragma once

#include <array>

#include "scene/op_table.h"
#include "shading/light_ops.h"

namespace orvane {

class LightNode;

using LightOpDecl = OpDecl<void (*)(LightNode&, const Operation&)>;

void applyLightPosition(LightNode& light, const Operation& op);  // LIGHT_POSITION
void applyLightColours(LightNode& light, const Operation& op);   // LIGHT_COLOURS

inline constexpr std::array<LightOpDecl, 2> LIGHT_OPS{{
    {ORVANE_OP(LIGHT_POSITION), applyLightPosition, {{"x", "y", "z"}}},
    {ORVANE_OP(LIGHT_COLOURS),
     applyLightColours,
     {{"ambient_red", "ambient_green", "ambient_blue", "diffuse_red", "diffuse_green", "diffuse_blue", "specular_red",
       "specular_green", "specular_blue"}}},
}};
static_assert(opsDenseByType(LIGHT_OPS));

}  // namespace orvane
