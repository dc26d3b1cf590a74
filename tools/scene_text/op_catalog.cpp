// The operation catalog: one table per node kind, each entry an op-type constant, its name
// and the names of the parameters that type reads ("" for the ones it ignores).
//
// Entry names are spelt from the constants themselves (NAMED below), so a name and its
// type value cannot drift apart; every table is checked at compile time to be sorted by
// strictly increasing type.
#include "scene_text/op_catalog.h"

#include <algorithm>
#include <cstddef>

#include "camera/camera_ops.h"
#include "mesh/mesh_ops.h"
#include "particles/particle_ops.h"
#include "scene/clock_ops.h"
#include "shading/light_ops.h"
#include "texture/texture_ops.h"

namespace orvane::scenetext {
namespace {

// Expands to the constant's value and its own spelling.
#define NAMED(constant) constant, #constant

template <std::size_t N>
constexpr bool sortedByType(const std::array<OpInfo, N>& ops) {
    for (std::size_t i = 1; i < N; ++i) {
        if (ops[i - 1].type >= ops[i].type) return false;
    }
    return true;
}

// ---- texture ----
constexpr std::array<OpInfo, 23> kTextureOps{{
    {NAMED(TEX_FILL), {"red", "green", "blue", "alpha"}},
    {NAMED(TEX_RECT), {"x", "y", "", "width", "height", "", "red", "green", "blue"}},
    {NAMED(TEX_DISC), {"x", "y", "", "radius", "", "", "red", "green", "blue"}},
    {NAMED(TEX_CHECKER), {"cell_width", "cell_height"}},
    {NAMED(TEX_PLASMA), {"phase_x", "phase_y", "", "freq_x", "freq_y", "", "red", "green", "blue"}},
    {NAMED(TEX_NOISE), {"seed", "", "", "red", "green", "blue"}},
    {NAMED(TEX_DOTS), {"count", "", "", "seed", "", "", "red", "green", "blue"}},
    {NAMED(TEX_CLOUDS), {"zoom"}},
    {NAMED(TEX_BLUR), {"radius", "", "", "gain"}},
    {NAMED(TEX_INVERT), {}},
    {NAMED(TEX_ROTOZOOM), {"x", "y", "", "zoom", "", "", "angle"}},
    {NAMED(TEX_TWIRL), {"x", "y", "", "amount", "", "", "radius"}},
    {NAMED(TEX_CONTRAST), {"brightness", "", "", "contrast"}},
    {NAMED(TEX_TINT), {"red", "green", "blue"}},
    {NAMED(TEX_STORE), {"slot"}},
    {NAMED(TEX_STORE_CLEAR), {"slot"}},
    {NAMED(TEX_RECALL), {"slot"}},
    {NAMED(TEX_CLEAR), {}},
    {NAMED(TEX_EMBOSS), {}},
    {NAMED(TEX_GLOW), {"red", "green", "blue", "falloff"}},
    {NAMED(TEX_NORMALMAP), {"strength"}},
    {NAMED(TEX_IMAGE), {}},
    {NAMED(TEX_RESIZE), {"size"}},
}};
static_assert(sortedByType(kTextureOps));

// ---- mesh ----
constexpr std::array<OpInfo, 18> kMeshOps{{
    {NAMED(MESH_TRANSFORM), {"x", "y", "z", "rot_x", "rot_y", "rot_z", "scale_x", "scale_y", "scale_z"}},
    {NAMED(MESH_COLOURS),
     {"ambient_red", "ambient_green", "ambient_blue", "diffuse_red", "diffuse_green", "diffuse_blue", "specular_red",
      "specular_green", "specular_blue", "shininess"}},
    {NAMED(MESH_TEXTURES), {"base_texture", "", "", "second_texture"}},
    {NAMED(MESH_RENDER_STATE), {"blend_mode", "", "", "depth_write", "", "", "cull_mode"}},
    {NAMED(MESH_INSTANCE), {"mesh"}},
    {NAMED(MESH_COPIES), {"count", "", "", "offset_x", "offset_y", "offset_z", "rot_x", "rot_y", "rot_z", "scale"}},
    {NAMED(MESH_SHADER), {"program"}},
    {NAMED(MESH_PARENT), {"parent"}},
    {NAMED(MESH_GRID), {"columns", "rows", "", "width", "height"}},
    {NAMED(MESH_SPHERE), {"around", "pole_to_pole", "", "radius"}},
    {NAMED(MESH_TUBE), {"around", "along", "", "radius", "", "", "length"}},
    {NAMED(MESH_TEXT), {"depth"}},
    {NAMED(MESH_FILE), {}},
    {NAMED(MESH_BAKE_TRANSFORM), {"x", "y", "z", "rot_x", "rot_y", "rot_z", "scale_x", "scale_y", "scale_z"}},
    {NAMED(MESH_NORMALS), {"smoothing"}},
    {NAMED(MESH_TWIST), {"strength", "", "", "centre_x", "centre_y", "centre_z"}},
    {NAMED(MESH_UV_TRANSFORM), {"offset_u", "offset_v", "", "scale_u", "scale_v"}},
    {NAMED(MESH_DISPLACE), {"texture", "", "", "amount"}},
}};
static_assert(sortedByType(kMeshOps));

// ---- light ----
constexpr std::array<OpInfo, 2> kLightOps{{
    {NAMED(LIGHT_POSITION), {"x", "y", "z"}},
    {NAMED(LIGHT_COLOURS),
     {"ambient_red", "ambient_green", "ambient_blue", "diffuse_red", "diffuse_green", "diffuse_blue", "specular_red",
      "specular_green", "specular_blue"}},
}};
static_assert(sortedByType(kLightOps));

// ---- camera ----
constexpr std::array<OpInfo, 10> kCameraOps{{
    {NAMED(CAM_VIEW), {"eye_x", "eye_y", "eye_z", "target_x", "target_y", "target_z", "roll"}},
    {NAMED(CAM_FOG), {"mode", "", "", "red", "green", "blue", "fog_start", "fog_end", "", "density"}},
    {NAMED(CAM_CLEAR), {"clear", "", "", "red", "green", "blue", "use_fog_colour"}},
    {NAMED(CAM_FADE), {"alpha", "", "", "red", "green", "blue"}},
    {NAMED(CAM_GLOW), {"spread", "count", "", "red", "green", "blue"}},
    {NAMED(CAM_OVERLAY), {"texture", "alpha", "", "x", "y", "", "width", "height", "", "red", "green", "blue"}},
    {NAMED(CAM_BACKGROUND), {"texture", "alpha", "", "x", "y", "", "width", "height", "", "red", "green", "blue"}},
    {NAMED(CAM_LENS), {"viewport", "", "", "x", "y", "", "width", "height", "", "fov", "aspect"}},
    {NAMED(CAM_TEXT), {"x", "y", "", "red", "green", "blue"}},
    {NAMED(CAM_RING_BLUR), {"radius", "copies", "", "red", "green", "blue"}},
}};
static_assert(sortedByType(kCameraOps));

// ---- clock ----
constexpr std::array<OpInfo, 1> kClockOps{{
    {NAMED(CLOCK_CAMERA), {"camera"}},
}};
static_assert(sortedByType(kClockOps));

// ---- particles ----
constexpr std::array<OpInfo, 4> kParticleOps{{
    {NAMED(PART_EMITTER), {"x", "y", "z", "rot_x", "rot_y", "rot_z"}},
    {NAMED(PART_SHAPE),
     {"count", "", "", "speed", "fade_rate", "", "half_size", "spread_x", "spread_z", "red", "green", "blue"}},
    {NAMED(PART_TEXTURE), {"texture"}},
    {NAMED(PART_GRAVITY), {"x", "y", "z", "scale"}},
}};
static_assert(sortedByType(kParticleOps));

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
        {NAMED(BLEND_OR)},
        {NAMED(BLEND_XOR)},
        {NAMED(BLEND_AND)},
        {NAMED(BLEND_ADD)},
        {NAMED(BLEND_SUB)},
        {NAMED(BLEND_PRODUCT)},
        {NAMED(BLEND_AVG)},
        {NAMED(BLEND_MIN)},
        {NAMED(BLEND_MAX)},
        {NAMED(BLEND_INV_PRODUCT)},
        {NAMED(BLEND_INV_QUOTIENT)},
        {NAMED(BLEND_QUOTIENT)},
    }});
static_assert(noGaps(kBlendNames));

constexpr std::array<std::string_view, EDGE_MODE_COUNT> kEdgeNames =
    namesByValue(std::array<NamedValue, EDGE_MODE_COUNT>{{
        {NAMED(EDGE_WRAP)},
        {NAMED(EDGE_CLAMP)},
        {NAMED(EDGE_MIRROR)},
        {NAMED(EDGE_ZERO)},
    }});
static_assert(noGaps(kEdgeNames));

#undef NAMED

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
