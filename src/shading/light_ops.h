// The light operations, declared once: the type constants, the handler declarations and the
// table of their rows (name, handler, summary and parameters with units). LightNode's applyOp
// runs the handler from this table and the scene text catalog and `orvane-tool ops` read names
// and descriptions from it; other types do nothing.
#pragma once

#include <array>
#include <cstdint>

#include "scene/op_params.h"
#include "scene/op_table.h"

namespace orvane {

class LightNode;

inline constexpr std::uint8_t LIGHT_POSITION = 0;
inline constexpr std::uint8_t LIGHT_COLOURS = 1;

void applyLightPosition(LightNode& light, const Operation& op);
void applyLightColours(LightNode& light, const Operation& op);

using LightOpDecl = OpDecl<void (*)(LightNode&, const Operation&)>;

inline constexpr std::array<LightOpDecl, 2> LIGHT_OPS{{
    {ORVANE_OP(LIGHT_POSITION),
     applyLightPosition,
     "where the point light is; only the first 7 lights light, and the GLSL programs use the first alone",
     {X_32, Y_32, Z_32}},
    {ORVANE_OP(LIGHT_COLOURS),
     applyLightColours,
     "ambient, diffuse and specular colours (255ths)",
     {named("ambient_red", RED_255), named("ambient_green", GREEN_255), named("ambient_blue", BLUE_255),
      named("diffuse_red", RED_255), named("diffuse_green", GREEN_255), named("diffuse_blue", BLUE_255),
      named("specular_red", RED_255), named("specular_green", GREEN_255), named("specular_blue", BLUE_255)}},
}};
static_assert(opsDenseByType(LIGHT_OPS));
static_assert(opsDescribed(LIGHT_OPS));
// A light's build is its anim list alone (light_node.h).
static_assert(opsActIn(LIGHT_OPS, OpList::Anim));

}  // namespace orvane
