// The operation catalog of the scene text format: table invariants the compiler and the
// decompiler depend on, and the type values, parameter positions and op-word fields
// checked against the engine's documented operations.
#include "scene_text/op_catalog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "camera/camera_ops.h"
#include "mesh/mesh_ops.h"
#include "particles/particle_ops.h"
#include "scene/clock_ops.h"
#include "scene/operation.h"
#include "shading/light_ops.h"
#include "texture/texture_ops.h"

namespace orvane::scenetext {
namespace {

// Expected description of one node category, kept apart from the catalog: its enum value, the
// keyword the scene text uses for it, the prefix every operation name of the kind must start with,
// and the exact type values the catalog must hold.
struct Kind {
    NodeCategory category;
    std::string_view keyword;
    std::string_view prefix;
    std::vector<int> types;  // every named type of the kind, ascending
};

// Built once on first use as a function-local static. Gaps in a list, such as 8, 9 and 11 for
// meshes, are type values that must have no catalog entry at all.
const std::vector<Kind>& kinds() {
    static const std::vector<Kind> all = {
        {NodeCategory::Texture, "texture", "TEX_", {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                                    12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}},
        {NodeCategory::Mesh, "mesh", "MESH_", {0, 1, 2, 3, 4, 5, 6, 7, 10, 12, 13, 15, 16, 20, 21, 22, 24, 25}},
        {NodeCategory::Light, "light", "LIGHT_", {0, 1}},
        {NodeCategory::Camera, "camera", "CAM_", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {NodeCategory::Clock, "clock", "CLOCK_", {0}},
        {NodeCategory::Particles, "particles", "PART_", {0, 1, 2, 3}},
    };
    return all;
}

// Builds the bit mask a field occupies by shifting `width` ones up by `shift`; for example, width
// 8 at shift 8 gives 0xFF << 8 = 0x0000FF00, and width 2 at shift 17 gives 0x3 << 17 = 0x00060000.
std::uint32_t fieldMask(const WordField& field) { return ((1u << field.width) - 1u) << field.shift; }

// Accepts only a lowercase letter followed by lowercase letters, digits or underscores, so
// "scale_x" passes while "", "X1" and "2d" fail.
bool isIdentifier(std::string_view s) {
    if (s.empty() || s[0] < 'a' || s[0] > 'z') return false;
    for (char c : s) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    }
    return true;
}

// Words that already appear as bare words in the scene text (flags, word-field keys, key-line
// words, section and node keywords), plus the positional names p0 up to p(OP_PARAM_COUNT - 1). A
// parameter named like one of these would clash with them. The std::less<> comparator lets
// contains() take a string_view without building a std::string.
bool isReserved(std::string_view s) {
    static const std::set<std::string, std::less<>> reserved = {
        "enabled", "disabled", "animated", "smooth", "blend", "edge", "bits",  "key",
        "kind",    "step",     "local",    "start",  "end",   "anim", "build", "op"};
    if (reserved.contains(s)) return true;
    for (int i = 0; i < OP_PARAM_COUNT; ++i) {
        if (s == "p" + std::to_string(i)) return true;
    }
    return false;
}

// For each kind, the catalog entry must report the same category and keyword. Its operations must
// be strictly ascending by type, each name must be unique and carry the kind's prefix plus at
// least one more character, and the collected types must equal the expected list exactly.
TEST(OpCatalog, EachKindListsExactlyItsNamedTypesInOrder) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(std::string(kind.keyword));
        const CategoryInfo& info = categoryInfo(kind.category);
        EXPECT_EQ(info.category, kind.category);
        EXPECT_EQ(info.keyword, kind.keyword);

        std::vector<int> types;
        std::set<std::string_view> names;
        for (const OpInfo& op : info.ops) {
            // Strict less-than against the previous type rules out both disorder and a repeated
            // type value.
            if (!types.empty()) {
                EXPECT_LT(types.back(), op.type) << op.name << " is out of order";
            }
            types.push_back(op.type);
            EXPECT_TRUE(names.insert(op.name).second) << op.name << " appears twice";
            EXPECT_TRUE(op.name.starts_with(kind.prefix)) << op.name;
            EXPECT_GT(op.name.size(), kind.prefix.size()) << op.name;
        }
        EXPECT_EQ(types, kind.types);
    }
}

// An empty parameter name marks a slot the operation ignores, so it is skipped. Every other name
// must be a lowercase identifier, must not be a reserved word or a positional name, and must
// appear only once within its operation.
TEST(OpCatalog, ParameterNamesAreUniqueUnreservedIdentifiers) {
    for (const Kind& kind : kinds()) {
        for (const OpInfo& op : categoryInfo(kind.category).ops) {
            std::set<std::string_view> seen;
            for (std::string_view param : op.params) {
                if (param.empty()) continue;
                EXPECT_TRUE(isIdentifier(param)) << op.name << " '" << param << "'";
                EXPECT_FALSE(isReserved(param)) << op.name << " " << param;
                EXPECT_TRUE(seen.insert(param).second) << op.name << " repeats " << param;
            }
        }
    }
}

TEST(OpCatalog, LookupsByTypeAndByNameFindTheSameEntry) {
    for (const Kind& kind : kinds()) {
        const CategoryInfo& info = categoryInfo(kind.category);
        for (const OpInfo& op : info.ops) {
            // Comparing addresses shows both lookups return the table entry itself rather than an
            // equal entry found elsewhere.
            EXPECT_EQ(findOp(kind.category, op.type), &op) << op.name;
            EXPECT_EQ(findOpByName(kind.category, op.name), &op) << op.name;
        }
        // Scanning all 256 byte values shows findOp never answers a type with a different entry,
        // for instance a neighbour across a gap.
        for (int t = 0; t < 256; ++t) {
            const OpInfo* op = findOp(kind.category, static_cast<std::uint8_t>(t));
            if (op != nullptr) {
                EXPECT_EQ(op->type, t);
            }
        }
        // A name belongs to its own kind only.
        for (const Kind& other : kinds()) {
            if (other.category == kind.category) continue;
            for (const OpInfo& op : categoryInfo(other.category).ops) {
                EXPECT_EQ(findOpByName(kind.category, op.name), nullptr) << op.name << " found among " << kind.keyword;
            }
        }
    }
    // Type values in a gap (mesh 8) and one past the last entry (texture 23, camera 10) must find
    // nothing. The same holds for the bare prefix, an empty name, and a valid name with an extra
    // character appended.
    EXPECT_EQ(findOp(NodeCategory::Mesh, 8), nullptr);
    EXPECT_EQ(findOp(NodeCategory::Texture, 23), nullptr);
    EXPECT_EQ(findOp(NodeCategory::Camera, 10), nullptr);
    EXPECT_EQ(findOpByName(NodeCategory::Texture, "TEX_"), nullptr);
    EXPECT_EQ(findOpByName(NodeCategory::Texture, ""), nullptr);
    EXPECT_EQ(findOpByName(NodeCategory::Texture, "TEX_FILLX"), nullptr);

    // A category value the catalog has no entry for must give an empty operation table, and both
    // lookups must return null rather than reaching another kind's table.
    const auto unknown = static_cast<NodeCategory>(9);
    EXPECT_TRUE(categoryInfo(unknown).ops.empty());
    EXPECT_EQ(findOp(unknown, 0), nullptr);
    EXPECT_EQ(findOpByName(unknown, "TEX_FILL"), nullptr);
}

// Spot checks that include types past a gap, such as MESH_GRID at 10 and MESH_SPHERE at 12, where
// the table position and the type value differ.
TEST(OpCatalog, NamesCarryTheirDocumentedTypeValues) {
    struct Case {
        NodeCategory category;
        std::string_view name;
        int type;
    };
    const Case cases[] = {
        {NodeCategory::Texture, "TEX_FILL", 0},        {NodeCategory::Texture, "TEX_CLOUDS", 7},
        {NodeCategory::Texture, "TEX_TWIRL", 11},      {NodeCategory::Texture, "TEX_STORE_CLEAR", 15},
        {NodeCategory::Texture, "TEX_IMAGE", 21},      {NodeCategory::Texture, "TEX_RESIZE", 22},
        {NodeCategory::Mesh, "MESH_PARENT", 7},        {NodeCategory::Mesh, "MESH_GRID", 10},
        {NodeCategory::Mesh, "MESH_SPHERE", 12},       {NodeCategory::Mesh, "MESH_TEXT", 15},
        {NodeCategory::Mesh, "MESH_UV_TRANSFORM", 24}, {NodeCategory::Mesh, "MESH_DISPLACE", 25},
        {NodeCategory::Light, "LIGHT_POSITION", 0},    {NodeCategory::Light, "LIGHT_COLOURS", 1},
        {NodeCategory::Camera, "CAM_VIEW", 0},         {NodeCategory::Camera, "CAM_OVERLAY", 5},
        {NodeCategory::Camera, "CAM_LENS", 7},         {NodeCategory::Camera, "CAM_RING_BLUR", 9},
        {NodeCategory::Clock, "CLOCK_CAMERA", 0},      {NodeCategory::Particles, "PART_SHAPE", 1},
        {NodeCategory::Particles, "PART_GRAVITY", 3},
    };
    for (const Case& c : cases) {
        const OpInfo* op = findOpByName(c.category, c.name);
        // ASSERT ends the test on a missing name, so the null pointer is never dereferenced on the
        // next line.
        ASSERT_NE(op, nullptr) << c.name;
        EXPECT_EQ(op->type, c.type) << c.name;
    }
}

// Which parameters each texture operation reads, as bit masks over parameters 0-11: a name
// must stand exactly where the operation reads, or the text format would misplace values.
TEST(OpCatalog, TextureParametersAreNamedExactlyWhereTheyAreRead) {
    // Bit i set means parameter i is read. For example, TEX_RECT's 0x1DB is binary 1 1101 1011, so
    // parameters 0, 1, 3, 4, 6, 7 and 8 must be named, while 2, 5 and 9-11 must stay empty.
    // TEX_FILL's 0x00F names exactly 0-3.
    const std::pair<std::uint8_t, unsigned> reads[] = {
        {TEX_FILL, 0x00F},        {TEX_RECT, 0x1DB},   {TEX_DISC, 0x1CB},     {TEX_CHECKER, 0x003}, {TEX_PLASMA, 0x1DB},
        {TEX_NOISE, 0x039},       {TEX_DOTS, 0x1C9},   {TEX_CLOUDS, 0x001},   {TEX_BLUR, 0x009},    {TEX_INVERT, 0x000},
        {TEX_ROTOZOOM, 0x04B},    {TEX_TWIRL, 0x04B},  {TEX_CONTRAST, 0x009}, {TEX_TINT, 0x007},    {TEX_STORE, 0x001},
        {TEX_STORE_CLEAR, 0x001}, {TEX_RECALL, 0x001}, {TEX_CLEAR, 0x000},    {TEX_EMBOSS, 0x000},  {TEX_GLOW, 0x00F},
        {TEX_NORMALMAP, 0x001},   {TEX_IMAGE, 0x000},  {TEX_RESIZE, 0x001},
    };
    for (const auto& [type, mask] : reads) {
        const OpInfo* op = findOp(NodeCategory::Texture, type);
        ASSERT_NE(op, nullptr) << int(type);
        for (int i = 0; i < OP_PARAM_COUNT; ++i) {
            // The check runs both ways: a read slot without a name fails, and so does a named slot
            // the operation does not read.
            const bool read = ((mask >> i) & 1u) != 0;
            EXPECT_EQ(!op->params[static_cast<std::size_t>(i)].empty(), read) << op->name << " parameter " << i;
        }
    }
}

TEST(OpCatalog, ParameterNamesStandAtTheirDocumentedPositions) {
    struct Case {
        NodeCategory category;
        std::uint8_t type;
        int index;
        // An empty expected name checks that a slot is deliberately unnamed even where later slots
        // are named, as with MESH_TEXTURES parameter 1 beside parameter 3.
        std::string_view name;  // "" where the operation ignores the parameter
    };
    const Case cases[] = {
        {NodeCategory::Texture, TEX_FILL, 3, "alpha"},
        {NodeCategory::Texture, TEX_RECT, 6, "red"},
        {NodeCategory::Texture, TEX_RECALL, 0, "slot"},
        {NodeCategory::Mesh, MESH_TRANSFORM, 6, "scale_x"},
        {NodeCategory::Mesh, MESH_COLOURS, 9, "shininess"},
        {NodeCategory::Mesh, MESH_TEXTURES, 1, ""},
        {NodeCategory::Mesh, MESH_TEXTURES, 3, "second_texture"},
        {NodeCategory::Mesh, MESH_SPHERE, 3, "radius"},
        {NodeCategory::Mesh, MESH_TUBE, 6, "length"},
        {NodeCategory::Mesh, MESH_DISPLACE, 3, "amount"},
        {NodeCategory::Light, LIGHT_COLOURS, 8, "specular_blue"},
        {NodeCategory::Camera, CAM_VIEW, 6, "roll"},
        {NodeCategory::Camera, CAM_FOG, 8, ""},
        {NodeCategory::Camera, CAM_FOG, 9, "density"},
        {NodeCategory::Camera, CAM_LENS, 9, "fov"},
        {NodeCategory::Camera, CAM_LENS, 10, "aspect"},
        {NodeCategory::Camera, CAM_OVERLAY, 1, "alpha"},
        {NodeCategory::Camera, CAM_OVERLAY, 11, "blue"},
        {NodeCategory::Clock, CLOCK_CAMERA, 0, "camera"},
        {NodeCategory::Particles, PART_SHAPE, 5, ""},
        {NodeCategory::Particles, PART_SHAPE, 6, "half_size"},
        {NodeCategory::Particles, PART_SHAPE, 11, "blue"},
    };
    for (const Case& c : cases) {
        const OpInfo* op = findOp(c.category, c.type);
        ASSERT_NE(op, nullptr) << int(c.type);
        EXPECT_EQ(op->params[static_cast<std::size_t>(c.index)], c.name) << op->name << " parameter " << c.index;
    }
}

TEST(OpCatalog, TextureWordFieldsMatchTheOpWordLayout) {
    const std::span<const WordField> fields = categoryInfo(NodeCategory::Texture).fields;
    // ASSERT guarantees the three entries before they are indexed below.
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0].key, "blend");
    EXPECT_EQ(fields[1].key, "smooth");
    EXPECT_EQ(fields[2].key, "edge");
    // blend is 8 bits at shift 8, smooth is the single bit 16, and edge is the two bits 17-18.
    EXPECT_EQ(fieldMask(fields[0]), 0x0000FF00u);
    EXPECT_EQ(fieldMask(fields[1]), 0x00010000u);
    EXPECT_EQ(fieldMask(fields[2]), 0x00060000u);
    // Comparing against the engine's own constants keeps the catalog's layout tied to the op word
    // the engine decodes.
    EXPECT_EQ(fieldMask(fields[0]), COMBINE_MODE_MASK);
    EXPECT_EQ(fieldMask(fields[1]), OP_SMOOTH);
    EXPECT_EQ(fieldMask(fields[2]), EDGE_MODE_MASK);

    // No field may overlap the type, the shared flags or another field.
    std::uint32_t used = OP_TYPE_MASK | OP_ENABLED | OP_ANIMATED;
    for (const WordField& field : fields) {
        EXPECT_EQ(used & fieldMask(field), 0u) << field.key;
        used |= fieldMask(field);
        // Every named value must fit in its field: 12 blend values fit 8 bits and 4 edge values
        // exactly fill 2 bits.
        EXPECT_LE(field.values.size(), std::size_t{1} << field.width) << field.key;
        // A value's index in the list must equal its number, so values[v] is the name for field
        // value v.
        for (std::size_t v = 0; v < field.values.size(); ++v)
            EXPECT_EQ(field.values[v].value, static_cast<int>(v)) << field.values[v].name << " stands at its value";
    }

    const OpValueList blend = fields[0].values;
    const OpValueList edge = fields[2].values;
    // smooth is a one-bit flag written as a bare word, so it has no named values.
    EXPECT_TRUE(fields[1].values.empty());
    ASSERT_EQ(blend.size(), 12u);
    ASSERT_EQ(edge.size(), 4u);
    for (const OpValue& v : blend) EXPECT_TRUE(v.name.starts_with("BLEND_")) << v.name;
    for (const OpValue& v : edge) EXPECT_TRUE(v.name.starts_with("EDGE_")) << v.name;
    EXPECT_EQ(blend[0].name, "BLEND_OR");
    EXPECT_EQ(blend[5].name, "BLEND_PRODUCT");
    EXPECT_EQ(blend[6].name, "BLEND_AVG");
    EXPECT_EQ(blend[11].name, "BLEND_QUOTIENT");
    EXPECT_EQ(BLEND_QUOTIENT, 11);
    EXPECT_EQ(edge[0].name, "EDGE_WRAP");
    EXPECT_EQ(edge[2].name, "EDGE_MIRROR");
    EXPECT_EQ(edge[3].name, "EDGE_ZERO");
    EXPECT_EQ(EDGE_ZERO, 3);

    // Only textures have op-word fields, so every other kind must have none.
    for (const Kind& kind : kinds()) {
        if (kind.category != NodeCategory::Texture) {
            EXPECT_TRUE(categoryInfo(kind.category).fields.empty()) << kind.keyword;
        }
    }
}

}  // namespace
}  // namespace orvane::scenetext
