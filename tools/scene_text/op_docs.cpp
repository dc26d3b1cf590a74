// The operation documentation, gathered at compile time from the engine's operation tables.
#include "scene_text/op_docs.h"

#include <algorithm>
#include <cstddef>
#include <span>

#include "camera/camera_ops.h"
#include "mesh/mesh_ops.h"
#include "particles/particle_ops.h"
#include "scene/clock_ops.h"
#include "shading/light_ops.h"
#include "texture/texture_ops.h"

namespace orvane::scenetext {
namespace {

template <class Decl, std::size_t N>
constexpr std::array<OpDoc, N> docsOf(NodeCategory category, const std::array<Decl, N>& decls) {
    std::array<OpDoc, N> docs{};
    for (std::size_t i = 0; i < N; ++i) docs[i] = {category, decls[i].type, decls[i].summary, decls[i].params.list};
    return docs;
}

constexpr auto kTextureDocs = docsOf(NodeCategory::Texture, TEXTURE_OPS);
constexpr auto kMeshDocs = docsOf(NodeCategory::Mesh, MESH_OPS);
constexpr auto kLightDocs = docsOf(NodeCategory::Light, LIGHT_OPS);
constexpr auto kCameraDocs = docsOf(NodeCategory::Camera, CAMERA_OPS);
constexpr auto kClockDocs = docsOf(NodeCategory::Clock, CLOCK_OPS);
constexpr auto kParticleDocs = docsOf(NodeCategory::Particles, PARTICLE_OPS);

// Indexed by NodeCategory.
constexpr std::array<std::span<const OpDoc>, NODE_CATEGORY_COUNT> kDocsByCategory{
    kTextureDocs, kMeshDocs, kLightDocs, kCameraDocs, kClockDocs, kParticleDocs};
constexpr bool docsInCategoryOrder() {
    for (std::size_t c = 0; c < kDocsByCategory.size(); ++c)
        for (const OpDoc& d : kDocsByCategory[c])
            if (static_cast<std::size_t>(d.category) != c) return false;
    return true;
}
static_assert(docsInCategoryOrder());

}  // namespace

const OpDoc* findOpDoc(NodeCategory category, std::uint8_t type) {
    const auto index = static_cast<std::size_t>(category);
    if (index >= kDocsByCategory.size()) return nullptr;
    const std::span<const OpDoc> docs = kDocsByCategory[index];
    const auto it = std::ranges::find(docs, type, &OpDoc::type);
    return it == docs.end() ? nullptr : &*it;
}

}  // namespace orvane::scenetext
