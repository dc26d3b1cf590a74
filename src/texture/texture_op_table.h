// The texture operations, declared once: type, name, handler, what the handler draws into and
// the parameter names. The dispatcher (texture_work.cpp) indexes this table by type, the scene
// text catalog takes its names from it, and the handlers read their parameters through
// opParams(TEXTURE_OPS, TYPE). Parameters are 32-bit floats; see each handler for units.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "scene/op_table.h"
#include "texture/texture_operations.h"
#include "texture/texture_ops.h"

namespace orvane {

using TextureOpFunction = void (*)(TexturePixels, const Operation&);

enum class TextureOpRole : std::uint8_t {
    Generator,  // draws into the generator layer, which is then combined into the image
    Image,      // works on the image itself
    Node,       // handled by the texture node before dispatch (no handler)
};

struct TextureOpDecl {
    std::uint8_t type;
    std::string_view name;
    TextureOpFunction run;
    OpParams params;
    TextureOpRole role;
};

inline constexpr std::array<TextureOpDecl, 23> TEXTURE_OPS{{
    {ORVANE_OP(TEX_FILL), generateFill, {{"red", "green", "blue", "alpha"}}, TextureOpRole::Generator},
    {ORVANE_OP(TEX_RECT),
     generateRect,
     {{"x", "y", "", "width", "height", "", "red", "green", "blue"}},
     TextureOpRole::Generator},
    {ORVANE_OP(TEX_DISC),
     generateDisc,
     {{"x", "y", "", "radius", "", "", "red", "green", "blue"}},
     TextureOpRole::Generator},
    {ORVANE_OP(TEX_CHECKER), generateChecker, {{"cell_width", "cell_height"}}, TextureOpRole::Generator},
    {ORVANE_OP(TEX_PLASMA),
     generatePlasma,
     {{"phase_x", "phase_y", "", "freq_x", "freq_y", "", "red", "green", "blue"}},
     TextureOpRole::Generator},
    {ORVANE_OP(TEX_NOISE), generateNoise, {{"seed", "", "", "red", "green", "blue"}}, TextureOpRole::Generator},
    {ORVANE_OP(TEX_DOTS),
     generateDots,
     {{"count", "", "", "seed", "", "", "red", "green", "blue"}},
     TextureOpRole::Generator},
    {ORVANE_OP(TEX_CLOUDS), generateClouds, {{"zoom"}}, TextureOpRole::Generator},
    {ORVANE_OP(TEX_BLUR), filterBlur, {{"radius", "", "", "gain"}}, TextureOpRole::Image},
    {ORVANE_OP(TEX_INVERT), filterInvert, {}, TextureOpRole::Image},
    {ORVANE_OP(TEX_ROTOZOOM), distortRotozoom, {{"x", "y", "", "zoom", "", "", "angle"}}, TextureOpRole::Image},
    {ORVANE_OP(TEX_TWIRL), distortTwirl, {{"x", "y", "", "amount", "", "", "radius"}}, TextureOpRole::Image},
    {ORVANE_OP(TEX_CONTRAST), filterContrast, {{"brightness", "", "", "contrast"}}, TextureOpRole::Image},
    {ORVANE_OP(TEX_TINT), filterTint, {{"red", "green", "blue"}}, TextureOpRole::Image},
    {ORVANE_OP(TEX_STORE), storeImage, {{"slot"}}, TextureOpRole::Image},
    {ORVANE_OP(TEX_STORE_CLEAR), storeClearImage, {{"slot"}}, TextureOpRole::Image},
    {ORVANE_OP(TEX_RECALL), recallImage, {{"slot"}}, TextureOpRole::Image},
    {ORVANE_OP(TEX_CLEAR), clearImage, {}, TextureOpRole::Image},
    {ORVANE_OP(TEX_EMBOSS), filterEmboss, {}, TextureOpRole::Image},
    {ORVANE_OP(TEX_GLOW), filterGlow, {{"red", "green", "blue", "falloff"}}, TextureOpRole::Image},
    {ORVANE_OP(TEX_NORMALMAP), filterNormalMap, {{"strength"}}, TextureOpRole::Image},
    {ORVANE_OP(TEX_IMAGE), importImage, {}, TextureOpRole::Image},
    {ORVANE_OP(TEX_RESIZE), nullptr, {{"size"}}, TextureOpRole::Node},
}};

// The dispatcher indexes the table by type: every type from 0 to the last has its row, in
// order, and exactly the rows the node handles have no handler.
static_assert(opsDenseByType(TEXTURE_OPS));
static_assert(std::ranges::all_of(TEXTURE_OPS, [](const TextureOpDecl& d) {
    return (d.run == nullptr) == (d.role == TextureOpRole::Node);
}));

}  // namespace orvane
