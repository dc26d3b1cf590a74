// Fuzz target: the build pass on random operation lists: textures built in order (the shared
// working state carried from one to the next), then mesh arrays, exactly as the tool's texture
// and mesh commands build them, on parameters that include NaN, infinities, denormals and
// huge values. Scenes over the runaway limits are left out, as the tool refuses them.
//
// Input: one byte per operation header (bit 7: mesh, else texture; bits 0-6: the type, in the
// order of the operation catalog), one
// byte of op-word bits, then twelve parameters of one byte each: an index into VALUES, or with
// the top three bits set, the next four bytes as a raw word.
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <span>

#include "mesh/mesh_node.h"
#include "mesh/mesh_ops.h"
#include "orvane_tool/scene/scene_build.h"
#include "orvane_tool/scene/scene_limits.h"
#include "scene/float_convert.h"
#include "scene/scene_loader.h"
#include "scene_text/op_catalog.h"
#include "scene_text/scene_document.h"
#include "shell/node_factory.h"
#include "texture/texture_ops.h"

using namespace orvane;

namespace {

constexpr float INF = std::numeric_limits<float>::infinity();
constexpr std::array<float, 28> VALUES = {
    0,    1,    -1,    2,     3,    4,     8,     16,    32,   64,  100, 128, 255, 256,
    512,  1024, 0.5f,  -0.5f, 1e-40f, 1e9f, -1e9f, 3e38f, -3e38f, INF, -INF,
    std::numeric_limits<float>::quiet_NaN(), 2147483648.0f, -2147483904.0f,
};
constexpr std::size_t MAX_OPERATIONS = 12;

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool more() const { return pos_ < bytes_.size(); }
    std::uint8_t byte() { return more() ? bytes_[pos_++] : 0; }
    std::uint32_t word() {
        std::uint32_t w = 0;
        for (int i = 0; i < 4; ++i) w |= static_cast<std::uint32_t>(byte()) << (8 * i);
        return w;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

std::unique_ptr<Operation> readOperation(Reader& in, bool& mesh) {
    const std::uint8_t head = in.byte();
    mesh = (head & 0x80) != 0;
    auto op = std::make_unique<Operation>();
    const auto& types = scenetext::categoryInfo(mesh ? NodeCategory::Mesh : NodeCategory::Texture).ops;
    const std::uint8_t type = types[(head & 0x7Fu) % types.size()].type;
    op->word = OP_ENABLED | type | static_cast<std::uint32_t>(in.byte()) << 8;
    for (int i = 0; i < OP_PARAM_COUNT; ++i) {
        const std::uint8_t pick = in.byte();
        op->params[static_cast<std::size_t>(i)] =
            pick >= 0xE0 ? in.word() : std::bit_cast<std::uint32_t>(VALUES[pick % VALUES.size()]);
    }
    return op;
}

// Textures start at 16 x 16 (a later TEX_RESIZE may change that): the operations' paths are
// the same at every size, and runs are many times faster than at the default 256.
constexpr float SMALL_TEXTURE = 16;

std::unique_ptr<Operation> resizeTo(float size) {
    auto op = std::make_unique<Operation>();
    op->word = OP_ENABLED | TEX_RESIZE;
    op->setParam(0, size);
    return op;
}

// Primitives finer than 64 segments a side take long under the sanitizers and add no paths.
bool tooFine(const Operation& op) {
    const std::uint8_t type = op.opType();
    if (type != MESH_GRID && type != MESH_SPHERE && type != MESH_TUBE) return false;
    return truncToInt32(op.param(0)) > 64 || truncToInt32(op.param(1)) > 64;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader in(std::span(data, size));
    scenetext::SceneDocument document;
    // The document holds plain records; the loader below makes the real nodes from them.
    auto* texture = document.list(NodeCategory::Texture).append(std::make_unique<SceneNode>());
    auto* secondTexture = document.list(NodeCategory::Texture).append(std::make_unique<SceneNode>());
    auto* mesh = document.list(NodeCategory::Mesh).append(std::make_unique<SceneNode>());
    for (SceneNode* node : {texture, secondTexture}) node->buildOps.append(resizeTo(SMALL_TEXTURE));
    for (std::size_t n = 0; n < MAX_OPERATIONS && in.more(); ++n) {
        bool isMesh = false;
        auto op = readOperation(in, isMesh);
        if (isMesh && tooFine(*op)) return 0;
        SceneNode* node = isMesh ? mesh : (n % 2 == 0 ? texture : secondTexture);
        node->buildOps.append(std::move(op));
    }
    if (tool::findLimitBreach(document, {})) return 0;

    NodeRegistry registry;
    ClockNode clock;
    loadScene(scenetext::writeSceneScript(document), registry, clock, makeSceneNode);
    const tool::BuildScope scope(registry, {});
    tool::buildAllTextures(registry);
    for (SceneNode& node : registry.list(NodeCategory::Mesh)) {
        auto& built = static_cast<MeshNode&>(node);
        tool::buildMeshArrays(built);
    }
    return 0;
}
