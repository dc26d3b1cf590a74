// The texture working state, the working size, the texture random generator and the
// dispatcher that runs one texture operation.
//
// Owns the one TextureWork of the process. Touches the image it is handed and the working
// state; the operations themselves live in the files texture_operations.h names.
#include "texture/texture_work.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>
#include <type_traits>

#include "scene/scene_state.h"
#include "texture/texture_operations.h"
#include "texture/texture_ops.h"

namespace orvane {
namespace {

// ---- the working state ---------------------------------------------------------------------

// The state lives in zero-filled static storage (.bss, no file space, pages touched on first
// use). A plain `static TextureWork` would be constant-initialised because of its non-zero
// textureSeed, and the compilers then store all 19 MiB of zeros in the executable's .data.
// TextureWork is an aggregate of plain arrays and numbers (an implicit-lifetime type), so the
// byte array provides the object; the seed is set before main.
static_assert(std::is_aggregate_v<TextureWork> && std::is_trivially_copyable_v<TextureWork>);
alignas(TextureWork) std::byte workStorage[sizeof(TextureWork)];

TextureWork& work() { return *std::launder(reinterpret_cast<TextureWork*>(workStorage)); }

struct SeedAtStartUp {
    SeedAtStartUp() { work().textureSeed = TEXTURE_SEED_START; }
} seedAtStartUp;

// ---- dispatch table ------------------------------------------------------------------------

using TextureOpFunction = void (*)(TexturePixels, const Operation&);

struct TextureOpEntry {
    TextureOpFunction run;
    bool generator;  // draws into the generator layer, which is then combined into the image
};

// Indexed by type; TEX_RESIZE (22, handled by the node) and every type above have no entry.
constexpr TextureOpEntry TEXTURE_OPS[] = {
    {generateFill, true},      // TEX_FILL
    {generateRect, true},      // TEX_RECT
    {generateDisc, true},      // TEX_DISC
    {generateChecker, true},   // TEX_CHECKER
    {generatePlasma, true},    // TEX_PLASMA
    {generateNoise, true},     // TEX_NOISE
    {generateDots, true},      // TEX_DOTS
    {generateClouds, true},    // TEX_CLOUDS
    {filterBlur, false},       // TEX_BLUR
    {filterInvert, false},     // TEX_INVERT
    {distortRotozoom, false},  // TEX_ROTOZOOM
    {distortTwirl, false},     // TEX_TWIRL
    {filterContrast, false},   // TEX_CONTRAST
    {filterTint, false},       // TEX_TINT
    {storeImage, false},       // TEX_STORE
    {storeClearImage, false},  // TEX_STORE_CLEAR
    {recallImage, false},      // TEX_RECALL
    {clearImage, false},       // TEX_CLEAR
    {filterEmboss, false},     // TEX_EMBOSS
    {filterGlow, false},       // TEX_GLOW
    {filterNormalMap, false},  // TEX_NORMALMAP
    {importImage, false},      // TEX_IMAGE
};
static_assert(std::size(TEXTURE_OPS) == TEX_RESIZE);

}  // namespace

TextureWork& textureWork() { return work(); }

void resetTextureWork() {
    std::memset(workStorage, 0, sizeof workStorage);
    work().textureSeed = TEXTURE_SEED_START;
}

// Here rather than in scene/ because it clears the texture working state, whose storage is here.
void SceneState::reset(NodeRegistry* registry, std::span<const std::byte> pack, TextureNode* captureTexture) {
    resetTextureWork();
    *this = SceneState{};
    activeRegistry = registry;
    assetPack = pack;
    meshCaptureTexture = captureTexture;
}

// workLog2 counts doublings from 2 up to n, starting at 1: exact for powers of two from 2 up,
// and 1 for n = 1. The products wrap instead of overflowing for edge lengths no texture has.
void setWorkingSize(std::int32_t n) {
    TextureWork& w = work();
    const auto pixels = static_cast<std::uint32_t>(n) * static_cast<std::uint32_t>(n);
    w.workSize = n;
    w.workPixels = static_cast<std::int32_t>(pixels);
    w.workBytes = static_cast<std::int32_t>(pixels * 4u);
    w.workInvSize = 1.0f / static_cast<float>(n);
    std::uint8_t log2 = 1;
    for (std::int64_t a = 2; a < n; a *= 2) ++log2;
    w.workLog2 = log2;
}

// A 15-bit linear congruential generator with the full period of 32768 states. The divisor
// is 32678, so results run slightly above 1.
double textureRandom() {
    TextureWork& w = work();
    w.textureSeed = static_cast<std::int32_t>((static_cast<std::uint32_t>(w.textureSeed) * 15625u + 1u) & 0x7FFFu);
    return static_cast<double>(w.textureSeed) / 32678.0;
}

void applyTextureOp(std::span<std::uint32_t> image, const Operation& op) {
    TextureWork& w = work();
    const std::uint8_t type = op.opType();
    const auto mode = static_cast<std::uint8_t>((op.word & COMBINE_MODE_MASK) >> COMBINE_MODE_SHIFT);
    w.smooth = (op.word & OP_SMOOTH) != 0;
    w.edgeMode = static_cast<std::uint8_t>((op.word & EDGE_MODE_MASK) >> EDGE_MODE_SHIFT);

    // The layer is cleared before every operation, whatever its type: a generator's undrawn
    // pixels are 0 when they are combined, and filters find an empty scratch image.
    const auto pixels = static_cast<std::size_t>(std::clamp(w.workPixels, 0, MAX_TEXTURE_PIXELS));
    const TexturePixels layer(w.generatorLayer.data(), pixels);
    std::fill(layer.begin(), layer.end(), 0u);

    // An image smaller than the working size would send the operations outside it.
    if (type >= std::size(TEXTURE_OPS) || image.size() < pixels) return;
    const TextureOpEntry& entry = TEXTURE_OPS[type];
    const TexturePixels target = image.first(pixels);
    if (entry.generator) {
        entry.run(layer, op);
        combineLayer(target, layer, mode);
    } else {
        entry.run(target, op);
    }
}

}  // namespace orvane
