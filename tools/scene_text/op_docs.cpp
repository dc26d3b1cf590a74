// The operation documentation, gathered at compile time from the engine's operation tables.
#include "scene_text/op_docs.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <span>

#include "camera/camera_ops.h"
#include "mesh/mesh_ops.h"
#include "particles/particle_ops.h"
#include "scene/clock_ops.h"
#include "scene/op_params.h"
#include "shading/light_ops.h"
#include "texture/texture_ops.h"

namespace orvane::scenetext {
namespace {

// The non-template overload wins for texture declarations. Every other kind reports 0, that is, no
// op-word fields read.
constexpr std::uint8_t readsOf(const TextureOpDecl& decl) { return decl.reads; }
template <class Decl>
constexpr std::uint8_t readsOf(const Decl&) {
    return 0;
}

template <class Decl, std::size_t N>
constexpr std::array<OpDoc, N> docsOf(NodeCategory category, const std::array<Decl, N>& decls) {
    std::array<OpDoc, N> docs{};
    for (std::size_t i = 0; i < N; ++i) {
        const Decl& d = decls[i];
        // The sixth field is set only for rows that have a run handler and whose list is not
        // Build.
        docs[i] = {category,  d.type, d.summary, d.params.list, d.list, d.run != nullptr && d.list != OpList::Build,
                   readsOf(d)};
    }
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
// Each doc's category must match its slot, because findOpDoc indexes kDocsByCategory by category;
// a mismatch stops the build through the static_assert.
constexpr bool docsInCategoryOrder() {
    for (std::size_t c = 0; c < kDocsByCategory.size(); ++c)
        for (const OpDoc& d : kDocsByCategory[c])
            if (static_cast<std::size_t>(d.category) != c) return false;
    return true;
}
static_assert(docsInCategoryOrder());

}  // namespace

const OpValue* findValue(OpValueList values, std::string_view name) {
    for (const OpValue& v : values)
        if (v.name == name) return &v;
    return nullptr;
}

// This is a linear search, so when two entries share a value, the first one is returned.
const OpValue* findValue(OpValueList values, int value) {
    for (const OpValue& v : values)
        if (v.value == value) return &v;
    return nullptr;
}

// Parameter words hold float bits, so each named value is turned into a float and compared bit for
// bit. For example, 2 matches the bits of 2.0f, and -0.0f matches no value 0.
const OpValue* valueOfWord(OpValueList values, std::uint32_t word) {
    for (const OpValue& v : values)
        if (std::bit_cast<std::uint32_t>(static_cast<float>(v.value)) == word) return &v;
    return nullptr;
}

std::string_view listName(OpList list) {
    switch (list) {
    case OpList::Build: return "build";
    case OpList::Anim: return "anim";
    case OpList::Both: return "anim or build";
    }
    return "";
}

// Unnamed slots are skipped so that an empty name never matches them. The result is -1 when no
// parameter has the name.
int paramIndex(const OpDoc& doc, std::string_view name) {
    for (std::size_t i = 0; i < doc.params.size(); ++i)
        if (!doc.params[i].name.empty() && doc.params[i].name == name) return static_cast<int>(i);
    return -1;
}

std::optional<std::int64_t> wholeValue(float value) {
    // NaN fails both comparisons, and the bounds exclude ±2^31. Inside the range the cast
    // truncates toward zero, so 2.7 gives 2 and -2.7 gives -2.
    if (!(value > -2147483648.0f && value < 2147483648.0f)) return std::nullopt;
    return static_cast<std::int64_t>(value);
}

namespace {

// NaN and values beyond 32 bits match no range.
bool wholeIn(float value, int lo, int hi) {
    const auto whole = wholeValue(value);
    return whole && *whole >= lo && *whole <= hi;
}

bool needHolds(const OpNeed& need, float value) {
    switch (need.kind) {
    case OpNeedKind::None: return true;
    case OpNeedKind::Positive: return value > 0.0f;
    // Because this is written as a negation, NaN counts as not positive; WholeNot likewise holds
    // for NaN, since wholeIn is false for it.
    case OpNeedKind::NotPositive: return !(value > 0.0f);
    case OpNeedKind::NonZero: return value != 0.0f;
    case OpNeedKind::WholeIn: return wholeIn(value, need.lo, need.hi);
    case OpNeedKind::WholeNot: return !wholeIn(value, need.lo, need.hi);
    }
    return true;
}

}  // namespace

std::string needText(const OpDoc& doc, const ParamDoc& param) {
    const OpNeed& need = param.needs;
    if (need.kind == OpNeedKind::None) return "";
    const std::string other(need.param);
    const int index = paramIndex(doc, other);
    const OpValueList values = index >= 0 ? doc.params[static_cast<std::size_t>(index)].values : OpValueList{};
    switch (need.kind) {
    case OpNeedKind::None: break;
    case OpNeedKind::Positive: return "only when " + other + " > 0";
    case OpNeedKind::NotPositive: return "only when " + other + " is not > 0";
    case OpNeedKind::NonZero: return "only when " + other + " is not 0";
    case OpNeedKind::WholeNot: return "only when " + other + " is not " + std::to_string(need.lo);
    // Named values inside lo..hi are joined by "or". With values 0, 1 and 2 named A, B and C and a
    // range of 1..2, this gives "only when mode is B or C". If no name falls inside the range, an
    // open upper limit prints ">= lo".
    case OpNeedKind::WholeIn: {
        std::string names;
        for (const OpValue& v : values)
            if (v.value >= need.lo && v.value <= need.hi) names += (names.empty() ? "" : " or ") + std::string(v.name);
        if (!names.empty()) return "only when " + other + " is " + names;
        if (need.hi == OP_NEED_NO_LIMIT) return "only when " + other + " >= " + std::to_string(need.lo);
        return "only when " + other + " is " + std::to_string(need.lo) + ".." + std::to_string(need.hi);
    }
    }
    return "";
}

// The walk follows the need chain from parameter to parameter. It returns the index of the
// parameter whose own need failed, which may be further along the chain than the start. The result
// is -1 when the chain reaches a parameter with no need or a name that does not exist.
int failedNeed(const OpDoc& doc, int index, const ParamWords& values) {
    // Needs form short chains (colour -> use_fog_colour -> clear); the bound stops a cycle.
    for (int depth = 0; depth < OP_PARAM_COUNT && index >= 0; ++depth) {
        const OpNeed& need = doc.params[static_cast<std::size_t>(index)].needs;
        if (need.kind == OpNeedKind::None) return -1;
        const int other = paramIndex(doc, need.param);
        if (other < 0) return -1;
        if (!needHolds(need, std::bit_cast<float>(values[static_cast<std::size_t>(other)]))) return index;
        index = other;
    }
    return -1;
}

bool paramInEffect(const OpDoc& doc, int index, const ParamWords& values) { return failedNeed(doc, index, values) < 0; }

const OpValue* findKeyKind(std::string_view name) { return findValue(valueList(KEY_KINDS), name); }
const OpValue* findKeyKind(std::uint8_t kind) { return findValue(valueList(KEY_KINDS), int{kind}); }

// A category past the table gives nullptr. Otherwise the first row of that type is returned.
const OpDoc* findOpDoc(NodeCategory category, std::uint8_t type) {
    const auto index = static_cast<std::size_t>(category);
    if (index >= kDocsByCategory.size()) return nullptr;
    const std::span<const OpDoc> docs = kDocsByCategory[index];
    const auto it = std::ranges::find(docs, type, &OpDoc::type);
    return it == docs.end() ? nullptr : &*it;
}

}  // namespace orvane::scenetext
