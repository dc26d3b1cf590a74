// The texture working state, the working size, the texture random generator and the
// dispatcher that runs one texture operation.
//
// Owns the one TextureWork of the process. Touches the image it is handed and the working
// state; the operations themselves live in the files texture_ops.h names.
#include "texture/texture_work.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>

#include "scene/demo_math.h"
#include "scene/scene_state.h"
#include "texture/texture_ops.h"
#include "texture/texture_param_math.h"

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

// The products wrap instead of overflowing for edge lengths no texture has.
void setWorkingSize(std::int32_t n) {
    TextureWork& w = work();
    const auto pixels = static_cast<std::uint32_t>(n) * static_cast<std::uint32_t>(n);
    w.workSize = n;
    w.workPixels = static_cast<std::int32_t>(pixels);
    w.workBytes = static_cast<std::int32_t>(pixels * 4u);
    w.workInvSize = 1.0f / static_cast<float>(n);
    w.workLog2 = texmath::workLog2For(n);
}

// The 15-bit generator of scene/demo_math.h on the texture seed, in double.
double textureRandom() {
    TextureWork& w = work();
    w.textureSeed = static_cast<std::int32_t>(nextRandom15(static_cast<std::uint32_t>(w.textureSeed)));
    return static_cast<double>(w.textureSeed) / RANDOM15_DIVISOR;
}

namespace {

// What the dispatcher needs of each row, laid out by type at compile time: the rows' names and
// descriptions are for the tools and stay out of the executable.
struct TextureDispatch {
    TextureOpFunction run;
    TextureOpRole role;
};

constexpr auto TEXTURE_DISPATCH = [] {
    std::array<TextureDispatch, TEXTURE_OPS.size()> byType{};
    for (const TextureOpDecl& d : TEXTURE_OPS) byType[d.type] = {d.run, d.role};
    return byType;
}();

}  // namespace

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
    // Types past the table, and the one the node handles (TEX_RESIZE), do nothing here.
    if (type >= TEXTURE_DISPATCH.size() || image.size() < pixels) return;
    const TextureDispatch& entry = TEXTURE_DISPATCH[type];
    if (entry.role == TextureOpRole::Node) return;
    const TexturePixels target = image.first(pixels);
    if (entry.role == TextureOpRole::Generator) {
        entry.run(layer, op);
        combineLayer(target, layer, mode);
    } else {
        entry.run(target, op);
    }
}

}  // namespace orvane
