// The operation catalog: for each node kind, the names and parameter names of its operations
// and the parameters that name other nodes, taken from the kind's own table beside its
// handlers (src/<kind>/<kind>_ops.h), so an operation the engine runs is named in scene text;
// and the op-word fields of textures (texture_ops.h). Reference parameters are read from the
// same rows through their documentation view (op_docs.h).
#include "scene_text/op_catalog.h"

#include <algorithm>
#include <cstddef>

#include "camera/camera_ops.h"
#include "mesh/mesh_ops.h"
#include "particles/particle_ops.h"
#include "scene/clock_ops.h"
#include "scene_text/op_docs.h"
#include "shading/light_ops.h"
#include "texture/texture_ops.h"

namespace orvane::scenetext {
namespace {

// The catalog rows of a kind: type, name and parameter names from the engine's table.
template <class Decl, std::size_t N>
constexpr std::array<OpInfo, N> catalogOf(const std::array<Decl, N>& decls) {
    std::array<OpInfo, N> ops{};
    for (std::size_t i = 0; i < N; ++i) ops[i] = {decls[i].type, decls[i].name, decls[i].params.names()};
    return ops;
}

constexpr auto kTextureOps = catalogOf(TEXTURE_OPS);
constexpr auto kMeshOps = catalogOf(MESH_OPS);
constexpr auto kLightOps = catalogOf(LIGHT_OPS);
constexpr auto kCameraOps = catalogOf(CAMERA_OPS);
constexpr auto kClockOps = catalogOf(CLOCK_OPS);
constexpr auto kParticleOps = catalogOf(PARTICLE_OPS);
static_assert(opsSortedByType(kTextureOps) && opsSortedByType(kMeshOps) && opsSortedByType(kLightOps) &&
              opsSortedByType(kCameraOps) && opsSortedByType(kClockOps) && opsSortedByType(kParticleOps));

// ---- parameters that name other nodes ----
// What each kind of reference in the tables names; indexed by OpParamRef.
constexpr std::array<ReferenceParam, 5> kReferenceKinds{{
    {NodeCategory::Texture, false},  // None: never returned
    {NodeCategory::Texture, false},
    {NodeCategory::Texture, true},
    {NodeCategory::Mesh, false},
    {NodeCategory::Camera, false},
}};

// ---- categories, indexed by NodeCategory ----
constexpr std::array<CategoryInfo, NODE_CATEGORY_COUNT> kCategories{{
    {NodeCategory::Texture, "texture", kTextureOps, TEXTURE_WORD_FIELDS},
    {NodeCategory::Mesh, "mesh", kMeshOps, {}},
    {NodeCategory::Light, "light", kLightOps, {}},
    {NodeCategory::Camera, "camera", kCameraOps, {}},
    {NodeCategory::Clock, "clock", kClockOps, {}},
    {NodeCategory::Particles, "particles", kParticleOps, {}},
}};
static_assert(std::ranges::all_of(kCategories, [](const CategoryInfo& info) {
    return &info - kCategories.data() == static_cast<std::ptrdiff_t>(info.category);
}));

constexpr CategoryInfo kUnknownCategory{NodeCategory{0xFF}, "", {}, {}};

}  // namespace

const CategoryInfo& categoryInfo(NodeCategory category) {
    const auto index = static_cast<std::size_t>(category);
    return index < kCategories.size() ? kCategories[index] : kUnknownCategory;
}

const OpInfo* findOp(NodeCategory category, std::uint8_t type) {
    const std::span<const OpInfo> ops = categoryInfo(category).ops;
    const auto it = std::ranges::find(ops, type, &OpInfo::type);
    return it == ops.end() ? nullptr : &*it;
}

const ReferenceParam* referenceParam(NodeCategory category, std::uint8_t type, int param) {
    const OpDoc* doc = findOpDoc(category, type);
    if (doc == nullptr || param < 0 || param >= OP_PARAM_COUNT) return nullptr;
    const OpParamRef ref = doc->params[static_cast<std::size_t>(param)].ref;
    return ref == OpParamRef::None ? nullptr : &kReferenceKinds[static_cast<std::size_t>(ref)];
}

const OpInfo* findOpByName(NodeCategory category, std::string_view name) {
    const std::span<const OpInfo> ops = categoryInfo(category).ops;
    const auto it = std::ranges::find(ops, name, &OpInfo::name);
    return it == ops.end() ? nullptr : &*it;
}

}  // namespace orvane::scenetext
