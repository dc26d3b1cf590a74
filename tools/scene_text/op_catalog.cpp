// The operation catalog: for each node kind, the names and parameter names of its operations,
// taken from the kind's own table beside its handlers (src/<kind>/<kind>_op_table.h), so an
// operation the engine runs is named in scene text; the op-word operand names of textures; the
// parameters that name other nodes.
#include "scene_text/op_catalog.h"

#include <algorithm>
#include <cstddef>

#include "camera/camera_op_table.h"
#include "mesh/mesh_op_table.h"
#include "particles/particle_op_table.h"
#include "scene/clock_op_table.h"
#include "shading/light_op_table.h"
#include "texture/texture_op_table.h"

namespace orvane::scenetext {
namespace {

// The catalog rows of a kind: type, name and parameter names from the engine's table.
template <class Decl, std::size_t N>
constexpr std::array<OpInfo, N> catalogOf(const std::array<Decl, N>& decls) {
    std::array<OpInfo, N> ops{};
    for (std::size_t i = 0; i < N; ++i) ops[i] = {decls[i].type, decls[i].name, decls[i].params.names};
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

// ---- texture op-word operands ----
struct NamedValue {
    std::uint8_t value;
    std::string_view name;
};

// Lays the names out by value; a value outside the array fails to compile, a gap is caught
// by the check below.
template <std::size_t N>
constexpr std::array<std::string_view, N> namesByValue(const std::array<NamedValue, N>& list) {
    std::array<std::string_view, N> names{};
    for (const NamedValue& entry : list) names[entry.value] = entry.name;
    return names;
}

template <std::size_t N>
constexpr bool noGaps(const std::array<std::string_view, N>& names) {
    return std::ranges::none_of(names, [](std::string_view n) { return n.empty(); });
}

constexpr std::array<std::string_view, BLEND_MODE_COUNT> kBlendNames =
    namesByValue(std::array<NamedValue, BLEND_MODE_COUNT>{{
        {ORVANE_OP(BLEND_OR)},
        {ORVANE_OP(BLEND_XOR)},
        {ORVANE_OP(BLEND_AND)},
        {ORVANE_OP(BLEND_ADD)},
        {ORVANE_OP(BLEND_SUB)},
        {ORVANE_OP(BLEND_PRODUCT)},
        {ORVANE_OP(BLEND_AVG)},
        {ORVANE_OP(BLEND_MIN)},
        {ORVANE_OP(BLEND_MAX)},
        {ORVANE_OP(BLEND_INV_PRODUCT)},
        {ORVANE_OP(BLEND_INV_QUOTIENT)},
        {ORVANE_OP(BLEND_QUOTIENT)},
    }});
static_assert(noGaps(kBlendNames));

constexpr std::array<std::string_view, EDGE_MODE_COUNT> kEdgeNames =
    namesByValue(std::array<NamedValue, EDGE_MODE_COUNT>{{
        {ORVANE_OP(EDGE_WRAP)},
        {ORVANE_OP(EDGE_CLAMP)},
        {ORVANE_OP(EDGE_MIRROR)},
        {ORVANE_OP(EDGE_ZERO)},
    }});
static_assert(noGaps(kEdgeNames));

constexpr std::array<WordField, 3> kTextureFields{{
    {"blend", COMBINE_MODE_SHIFT, COMBINE_MODE_WIDTH, kBlendNames},
    {"smooth", OP_SMOOTH_SHIFT, 1, {}},
    {"edge", EDGE_MODE_SHIFT, EDGE_MODE_WIDTH, kEdgeNames},
}};

// ---- parameters that name other nodes ----
struct ReferenceEntry {
    NodeCategory category;
    std::uint8_t type;
    int param;
    ReferenceParam reference;
};
constexpr ReferenceParam kTextureRef{NodeCategory::Texture, false};
constexpr std::array<ReferenceEntry, 9> kReferences{{
    {NodeCategory::Mesh, MESH_TEXTURES, 0, {NodeCategory::Texture, true}},
    {NodeCategory::Mesh, MESH_TEXTURES, 3, {NodeCategory::Texture, true}},
    {NodeCategory::Mesh, MESH_INSTANCE, 0, {NodeCategory::Mesh, false}},
    {NodeCategory::Mesh, MESH_PARENT, 0, {NodeCategory::Mesh, false}},
    {NodeCategory::Mesh, MESH_DISPLACE, 0, kTextureRef},
    {NodeCategory::Camera, CAM_OVERLAY, 0, kTextureRef},
    {NodeCategory::Camera, CAM_BACKGROUND, 0, kTextureRef},
    {NodeCategory::Clock, CLOCK_CAMERA, 0, {NodeCategory::Camera, false}},
    {NodeCategory::Particles, PART_TEXTURE, 0, kTextureRef},
}};

// ---- categories, indexed by NodeCategory ----
constexpr std::array<CategoryInfo, NODE_CATEGORY_COUNT> kCategories{{
    {NodeCategory::Texture, "texture", kTextureOps, kTextureFields},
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
    for (const ReferenceEntry& entry : kReferences)
        if (entry.category == category && entry.type == type && entry.param == param) return &entry.reference;
    return nullptr;
}

const OpInfo* findOpByName(NodeCategory category, std::string_view name) {
    const std::span<const OpInfo> ops = categoryInfo(category).ops;
    const auto it = std::ranges::find(ops, name, &OpInfo::name);
    return it == ops.end() ? nullptr : &*it;
}

}  // namespace orvane::scenetext
