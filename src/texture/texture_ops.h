// Texture operation types, combine modes, edge modes and the operand layout of the texture
// op word, as read by the texture dispatcher.
//
// Op word: bits 0-7 the type, bits 8-15 the combine mode (generators and TEX_RECALL),
// bit 16 OP_SMOOTH, bits 17-18 the edge mode of nearest sampling; bits 22 and 23 are the
// OP_ENABLED and OP_ANIMATED flags shared by every node kind (scene/operation.h).
#pragma once

#include <cstdint>

namespace orvane {

// Generators: drawn into the generator layer, then combined into the image.
inline constexpr std::uint8_t TEX_FILL = 0;
inline constexpr std::uint8_t TEX_RECT = 1;
inline constexpr std::uint8_t TEX_DISC = 2;
inline constexpr std::uint8_t TEX_CHECKER = 3;
inline constexpr std::uint8_t TEX_PLASMA = 4;
inline constexpr std::uint8_t TEX_NOISE = 5;
inline constexpr std::uint8_t TEX_DOTS = 6;
inline constexpr std::uint8_t TEX_CLOUDS = 7;
// Filters, distortions, store slots and import: work on the image itself.
inline constexpr std::uint8_t TEX_BLUR = 8;
inline constexpr std::uint8_t TEX_INVERT = 9;
inline constexpr std::uint8_t TEX_ROTOZOOM = 10;
inline constexpr std::uint8_t TEX_TWIRL = 11;
inline constexpr std::uint8_t TEX_CONTRAST = 12;
inline constexpr std::uint8_t TEX_TINT = 13;
inline constexpr std::uint8_t TEX_STORE = 14;
inline constexpr std::uint8_t TEX_STORE_CLEAR = 15;
inline constexpr std::uint8_t TEX_RECALL = 16;
inline constexpr std::uint8_t TEX_CLEAR = 17;
inline constexpr std::uint8_t TEX_EMBOSS = 18;
inline constexpr std::uint8_t TEX_GLOW = 19;
inline constexpr std::uint8_t TEX_NORMALMAP = 20;
inline constexpr std::uint8_t TEX_IMAGE = 21;
// Handled by the texture node before dispatch, whether or not the operation is enabled.
inline constexpr std::uint8_t TEX_RESIZE = 22;

// Combine modes (op word bits 8-15); modes 12-255 leave the image unchanged.
inline constexpr std::uint8_t BLEND_OR = 0;
inline constexpr std::uint8_t BLEND_XOR = 1;
inline constexpr std::uint8_t BLEND_AND = 2;
inline constexpr std::uint8_t BLEND_ADD = 3;
inline constexpr std::uint8_t BLEND_SUB = 4;
inline constexpr std::uint8_t BLEND_PRODUCT = 5;
inline constexpr std::uint8_t BLEND_AVG = 6;
inline constexpr std::uint8_t BLEND_MIN = 7;
inline constexpr std::uint8_t BLEND_MAX = 8;
inline constexpr std::uint8_t BLEND_INV_PRODUCT = 9;
inline constexpr std::uint8_t BLEND_INV_QUOTIENT = 10;
inline constexpr std::uint8_t BLEND_QUOTIENT = 11;
inline constexpr int BLEND_MODE_COUNT = 12;

// Edge modes of nearest sampling (op word bits 17-18).
inline constexpr std::uint8_t EDGE_WRAP = 0;
inline constexpr std::uint8_t EDGE_CLAMP = 1;
inline constexpr std::uint8_t EDGE_MIRROR = 2;
inline constexpr std::uint8_t EDGE_ZERO = 3;
inline constexpr int EDGE_MODE_COUNT = 4;

// Operand layout of the texture op word.
inline constexpr int COMBINE_MODE_SHIFT = 8;
inline constexpr int COMBINE_MODE_WIDTH = 8;
inline constexpr std::uint32_t COMBINE_MODE_MASK = 0x0000FF00u;  // bits 8-15
inline constexpr int OP_SMOOTH_SHIFT = 16;
inline constexpr std::uint32_t OP_SMOOTH = 0x00010000u;  // bit 16
inline constexpr int EDGE_MODE_SHIFT = 17;
inline constexpr int EDGE_MODE_WIDTH = 2;
inline constexpr std::uint32_t EDGE_MODE_MASK = 0x00060000u;  // bits 17-18

static_assert(COMBINE_MODE_MASK == ((1u << COMBINE_MODE_WIDTH) - 1u) << COMBINE_MODE_SHIFT);
static_assert(OP_SMOOTH == 1u << OP_SMOOTH_SHIFT);
static_assert(EDGE_MODE_MASK == ((1u << EDGE_MODE_WIDTH) - 1u) << EDGE_MODE_SHIFT);
static_assert(EDGE_MODE_COUNT == 1 << EDGE_MODE_WIDTH);

}  // namespace orvane
