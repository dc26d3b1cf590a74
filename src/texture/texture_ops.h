// The texture operations, declared once: the type constants, the handler declarations and the
// table of their rows (name, handler, what the handler draws into, summary and parameters with
// units), plus the combine modes, edge modes and operand layout of the texture op word. The
// dispatcher (texture_work.cpp) runs the handlers by type from this table, the scene text
// catalog and `orvane-tool ops` read names and descriptions from it, and the handlers read
// their parameters through opParams(TEXTURE_OPS, TYPE). Parameters are 32-bit floats;
// positions and sizes are in 256ths of the texture edge.
//
// Op word: bits 0-7 the type, bits 8-15 the combine mode (generators and TEX_RECALL),
// bit 16 OP_SMOOTH, bits 17-18 the edge mode of nearest sampling; bits 22 and 23 are the
// OP_ENABLED and OP_ANIMATED flags shared by every node kind (scene/operation.h).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "scene/op_params.h"
#include "scene/op_table.h"
#include "scene/operation.h"

namespace orvane {

using TexturePixels = std::span<std::uint32_t>;

// Generators: drawn into the generator layer (cleared before each operation), then combined
// into the image by the op word's combine mode (texture_generators.cpp, texture_clouds.cpp).
inline constexpr std::uint8_t TEX_FILL = 0;
inline constexpr std::uint8_t TEX_RECT = 1;
inline constexpr std::uint8_t TEX_DISC = 2;
inline constexpr std::uint8_t TEX_CHECKER = 3;
inline constexpr std::uint8_t TEX_PLASMA = 4;
inline constexpr std::uint8_t TEX_NOISE = 5;
inline constexpr std::uint8_t TEX_DOTS = 6;
inline constexpr std::uint8_t TEX_CLOUDS = 7;
void generateFill(TexturePixels target, const Operation& op);
void generateRect(TexturePixels target, const Operation& op);
void generateDisc(TexturePixels target, const Operation& op);
void generateChecker(TexturePixels target, const Operation& op);
void generatePlasma(TexturePixels target, const Operation& op);
void generateNoise(TexturePixels target, const Operation& op);
void generateDots(TexturePixels target, const Operation& op);
void generateClouds(TexturePixels target, const Operation& op);

// Filters, distortions, store slots and import: work on the image itself
// (texture_filters.cpp, texture_blur.cpp, texture_distortions.cpp, texture_store.cpp,
// texture_image.cpp, texture_normal_map.cpp). A store slot is parameter 0 truncated; one
// outside 0..15 is ignored.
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
void filterBlur(TexturePixels image, const Operation& op);
void filterInvert(TexturePixels image, const Operation& op);
void distortRotozoom(TexturePixels image, const Operation& op);
void distortTwirl(TexturePixels image, const Operation& op);
void filterContrast(TexturePixels image, const Operation& op);
void filterTint(TexturePixels image, const Operation& op);
void storeImage(TexturePixels image, const Operation& op);
void storeClearImage(TexturePixels image, const Operation& op);
void recallImage(TexturePixels image, const Operation& op);
void clearImage(TexturePixels image, const Operation& op);
void filterEmboss(TexturePixels image, const Operation& op);
void filterGlow(TexturePixels image, const Operation& op);
void filterNormalMap(TexturePixels image, const Operation& op);
void importImage(TexturePixels image, const Operation& op);

// Handled by the texture node before dispatch, whether or not the operation is enabled.
inline constexpr std::uint8_t TEX_RESIZE = 22;

enum class TextureOpRole : std::uint8_t {
    Generator,  // draws into the generator layer, which is then combined into the image
    Image,      // works on the image itself
    Node,       // handled by the texture node before dispatch (no handler)
};

using TextureOpFunction = void (*)(TexturePixels, const Operation&);

// The op-word fields an operation reads (TextureOpDecl::reads), bit i for
// TEXTURE_WORD_FIELDS[i]: any other field written on it changes nothing.
inline constexpr std::uint8_t READS_BLEND = 1;   // the combine mode
inline constexpr std::uint8_t READS_SMOOTH = 2;  // OP_SMOOTH
inline constexpr std::uint8_t READS_EDGE = 4;    // the edge mode (nearest sampling only)

struct TextureOpDecl {
    std::uint8_t type;
    std::string_view name;
    TextureOpFunction run;
    std::string_view summary;
    OpParams params;
    TextureOpRole role;
    std::uint8_t reads = 0;  // READS_* bits
    // The pixels are uploaded once, after the build list and then the anim list have run.
    OpList list = OpList::Build;
};

namespace texture_params {
inline constexpr OpParam RED{"red", "red byte", "0..255", ""};
inline constexpr OpParam GREEN{"green", "green byte", "0..255", ""};
inline constexpr OpParam BLUE{"blue", "blue byte", "0..255", ""};
inline constexpr OpParam POS_X{"x", "position, 256ths of the texture edge", "0..255", "128 = centre"};
inline constexpr OpParam POS_Y = named("y", POS_X);
inline constexpr OpParam SLOT{"slot", "store slot (shared by all textures; others are ignored)", "0..15", ""};
}  // namespace texture_params

inline constexpr std::array<TextureOpDecl, 23> TEXTURE_OPS = [] {
    using namespace texture_params;
    using enum TextureOpRole;
    return std::array<TextureOpDecl, 23>{{
        {ORVANE_OP(TEX_FILL),
         generateFill,
         "fills the texture with one colour",
         {RED, GREEN, BLUE, {"alpha", "alpha byte", "0..255", "255 opaque"}},
         Generator,
         READS_BLEND},
        {ORVANE_OP(TEX_RECT),
         generateRect,
         "a rectangle; alpha = red",
         {POS_X,
          POS_Y,
          {},
          {"width", "width - 1, 256ths of the edge", "0..255", ""},
          {"height", "height - 1, 256ths of the edge", "0..255", ""},
          {},
          RED,
          GREEN,
          BLUE},
         Generator,
         READS_BLEND},
        {ORVANE_OP(TEX_DISC),
         generateDisc,
         "a disc (smooth: soft rim); alpha = mean of the colour",
         {POS_X, POS_Y, {}, {"radius", "radius, 256ths of the edge", "0..255", ""}, {}, {}, RED, GREEN, BLUE},
         Generator,
         READS_BLEND | READS_SMOOTH},
        {ORVANE_OP(TEX_CHECKER),
         generateChecker,
         "opaque white / clear checker board",
         {{"cell_width", "cell width, 256ths of the edge", "1..256", ""},
          {"cell_height", "cell height, 256ths of the edge", "1..256", ""}},
         Generator,
         READS_BLEND},
        {ORVANE_OP(TEX_PLASMA),
         generatePlasma,
         "sum of two cosine waves; alpha = red",
         {{"phase_x", "horizontal phase, pixels (one period = the edge)", "any", "0"},
          {"phase_y", "vertical phase, pixels", "any", "0"},
          {},
          {"freq_x", "horizontal frequency, 32nds of a period per edge", "0..1024", ""},
          {"freq_y", "vertical frequency, 32nds of a period per edge", "0..1024", ""},
          {},
          {"red", "red at the wave's top", "0..255", ""},
          {"green", "green at the wave's top", "0..255", ""},
          {"blue", "blue at the wave's top", "0..255", ""}},
         Generator,
         READS_BLEND},
        {ORVANE_OP(TEX_NOISE),
         generateNoise,
         "per-pixel noise; alpha = red",
         {{"seed", "seed", "any", ""},
          {},
          {},
          {"red", "red scale, 256ths", "0..256", "256"},
          {"green", "green scale, 256ths", "0..256", "256"},
          {"blue", "blue scale, 256ths", "0..256", "256"}},
         Generator,
         READS_BLEND},
        {ORVANE_OP(TEX_DOTS),
         generateDots,
         "single-pixel dots; alpha = mean colour",
         {{"count", "dot count / 8", "0..", ""}, {}, {}, {"seed", "seed", "any", ""}, {}, {}, RED, GREEN, BLUE},
         Generator,
         READS_BLEND},
        {ORVANE_OP(TEX_CLOUDS),
         generateClouds,
         "six octaves of value noise, grey, opaque",
         {{"zoom", "zoom (0 counts as 1)", "1..64", ""}},
         Generator,
         READS_BLEND},
        {ORVANE_OP(TEX_BLUR),
         filterBlur,
         "Gaussian blur with gain, wrapping",
         {{"radius", "radius, 256ths of the edge", "0..64", "0"},
          {},
          {},
          {"gain", "gain, 16ths (16 keeps the brightness)", "0..32", "16"}},
         Image},
        {ORVANE_OP(TEX_INVERT), filterInvert, "255 - every byte", {}, Image},
        {ORVANE_OP(TEX_ROTOZOOM),
         distortRotozoom,
         "rotate, zoom and scroll (smooth: bilinear; edge=)",
         {{"x", "scroll x, 256ths of the edge (128 none)", "0..255", "128"},
          {"y", "scroll y (128 none)", "0..255", "128"},
          {},
          {"zoom", "sampling step - 1, 64ths of a pixel ((value + 64)/64)", "-64..", "0"},
          {},
          {},
          {"angle", "rotation, 256ths of a half turn (128 = 180 degrees)", "-256..256", "0"}},
         Image,
         READS_SMOOTH | READS_EDGE},
        {ORVANE_OP(TEX_TWIRL),
         distortTwirl,
         "twists pixels about a centre, less with distance",
         {{"x", "centre x, pixels from the middle + 128", "any", "128"},
          {"y", "centre y, pixels from the middle + 128", "any", "128"},
          {},
          {"amount", "twist, 32nds of a radian from 128 ((128 - value)/32)", "0..255", "128 = none"},
          {},
          {},
          {"radius", "radius, 256ths of the edge", "1..256", ""}},
         Image,
         READS_SMOOTH | READS_EDGE},
        {ORVANE_OP(TEX_CONTRAST),
         filterContrast,
         "brightness and contrast about each channel's mean",
         {{"brightness", "brightness + 128", "0..255", "128"},
          {},
          {},
          {"contrast", "contrast: factor 64 / (255 - value)", "0..254", "191 = identity"}},
         Image},
        {ORVANE_OP(TEX_TINT),
         filterTint,
         "multiplies the channels",
         {{"red", "red factor, 128ths - 128 ((value + 128)/128)", "-128..127", "0 = keep"},
          {"green", "green factor", "-128..127", "0 = keep"},
          {"blue", "blue factor", "-128..127", "0 = keep"}},
         Image},
        {ORVANE_OP(TEX_STORE), storeImage, "copies the texture into a slot", {SLOT}, Image},
        {ORVANE_OP(TEX_STORE_CLEAR),
         storeClearImage,
         "copies the texture into a slot and clears the texture",
         {SLOT},
         Image},
        {ORVANE_OP(TEX_RECALL), recallImage, "combines a slot into the texture by blend=", {SLOT}, Image, READS_BLEND},
        {ORVANE_OP(TEX_CLEAR), clearImage, "clears the texture to 0", {}, Image},
        {ORVANE_OP(TEX_EMBOSS), filterEmboss, "emboss: 128 + horizontal slope", {}, Image},
        {ORVANE_OP(TEX_GLOW),
         filterGlow,
         "radial glow replacing the image; alpha 0",
         {RED, GREEN, BLUE, {"falloff", "falloff, percent: black at half edge / sqrt(value/100)", "1..10000", "100"}},
         Image},
        {ORVANE_OP(TEX_NORMALMAP),
         filterNormalMap,
         "blue as height to a normal map",
         {{"strength", "height scale, tenths", "0..100", ""}},
         Image},
        {ORVANE_OP(TEX_IMAGE), importImage, "copies the TGA the name gives from the asset pack", {}, Image},
        {ORVANE_OP(TEX_RESIZE),
         nullptr,
         "sets the edge length; a new size clears the image (so it comes first); other sizes are ignored",
         {{"size", "edge, pixels", "1, 2, 4 .. 512", "256"}},
         Node},
    }};
}();

// The dispatcher indexes the table by type: every type from 0 to the last has its row, in
// order, and exactly the rows the node handles have no handler.
static_assert(opsDenseByType(TEXTURE_OPS));
static_assert(opsDescribed(TEXTURE_OPS));
static_assert(std::ranges::all_of(TEXTURE_OPS, [](const TextureOpDecl& d) {
    return (d.run == nullptr) == (d.role == TextureOpRole::Node);
}));

// Combine modes (op word bits 8-15); modes 12-255 leave the image unchanged. The values are
// the engine's (texture_combine.cpp indexes its modes by them).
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

// What each combine mode does, byte by byte: d the texture's byte, s the layer's.
inline constexpr std::array<OpValue, BLEND_MODE_COUNT> COMBINE_MODE_VALUES{{
    {ORVANE_OP(BLEND_OR), "the default: d | s, bitwise (onto an empty texture: the layer itself)"},
    {ORVANE_OP(BLEND_XOR), "d ^ s, bitwise"},
    {ORVANE_OP(BLEND_AND), "d & s, bitwise: a mask (where the layer drew nothing the texture becomes 0)"},
    {ORVANE_OP(BLEND_ADD), "d + s, at most 255"},
    {ORVANE_OP(BLEND_SUB), "d - s, at least 0"},
    {ORVANE_OP(BLEND_PRODUCT),
     "d x s, not divided by 255: a product of 256 to 32767 gives 255 and one of 32768 or more gives 0, so "
     "only dark bytes really multiply"},
    {ORVANE_OP(BLEND_AVG), "(d + s) / 2, rounded down"},
    {ORVANE_OP(BLEND_MIN), "the smaller of d and s"},
    {ORVANE_OP(BLEND_MAX), "the larger of d and s"},
    {ORVANE_OP(BLEND_INV_PRODUCT), "255 - (255 - d) x (255 - s), not divided by 255 (modulo 256)"},
    {ORVANE_OP(BLEND_INV_QUOTIENT), "255 - (255 - s) / d, whole numbers; a 0 texture byte stays 0"},
    {ORVANE_OP(BLEND_QUOTIENT), "s / (255 - d), whole numbers; a 255 texture byte stays 255"},
}};

inline constexpr std::array<OpValue, EDGE_MODE_COUNT> EDGE_MODE_VALUES{{
    {ORVANE_OP(EDGE_WRAP), "the default: the texture repeats"},
    {ORVANE_OP(EDGE_CLAMP), "the edge pixels continue outward"},
    {ORVANE_OP(EDGE_MIRROR), "mirrored copies of the texture"},
    {ORVANE_OP(EDGE_ZERO), "transparent black outside the texture"},
}};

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

// The op-word fields scene text writes by name, in the order of the READS_* bits.
inline constexpr std::array<OpWordField, 3> TEXTURE_WORD_FIELDS{{
    {"blend", COMBINE_MODE_SHIFT, COMBINE_MODE_WIDTH, valueList(COMBINE_MODE_VALUES),
     "how a generator's layer (0 wherever it draws nothing) or a recalled slot is combined into the texture, "
     "byte by byte, alpha included",
     "leave the texture unchanged: the operation draws nothing"},
    {"smooth",
     OP_SMOOTH_SHIFT,
     1,
     {},
     "TEX_DISC: a soft rim one pixel wide; TEX_ROTOZOOM, TEX_TWIRL: bilinear sampling, which always wraps (edge= "
     "is then unused)",
     ""},
    {"edge", EDGE_MODE_SHIFT, EDGE_MODE_WIDTH, valueList(EDGE_MODE_VALUES),
     "what nearest sampling (TEX_ROTOZOOM, TEX_TWIRL without smooth) finds outside the texture", ""},
}};
static_assert(TEXTURE_WORD_FIELDS[0].shift == COMBINE_MODE_SHIFT && TEXTURE_WORD_FIELDS[1].shift == OP_SMOOTH_SHIFT &&
              TEXTURE_WORD_FIELDS[2].shift == EDGE_MODE_SHIFT);
// Every generator reads the combine mode (the dispatcher combines its layer).
static_assert(std::ranges::all_of(TEXTURE_OPS, [](const TextureOpDecl& d) {
    return d.role != TextureOpRole::Generator || (d.reads & READS_BLEND) != 0;
}));

}  // namespace orvane
