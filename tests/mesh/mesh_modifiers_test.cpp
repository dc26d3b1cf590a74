// The mesh modifiers: baked transforms (scale before rotation, X then Y then Z), flat and
// smooth normals (the one-pass smoothing against its definition), the twist about the Y axis,
// the texture-coordinate transform, and displacement by a texture's blue channel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "mesh/mesh_node.h"
#include "mesh/mesh_operations.h"
#include "mesh_test_support.h"
#include "texture/texture_node.h"

namespace orvane {
namespace {

using test::apply;

// A mesh of the given positions and one triangle per three corners (position = texture index).
std::unique_ptr<MeshNode> meshOf(const std::vector<Vec3>& positions, const std::vector<std::int32_t>& corners = {}) {
    auto node = std::make_unique<MeshNode>();
    MeshNode& mesh = *node;
    mesh.setPositionCount(static_cast<std::int32_t>(positions.size()));
    mesh.setTexCoordCount(static_cast<std::int32_t>(positions.size()));
    mesh.setCornerCount(static_cast<std::int32_t>(corners.size()));
    for (std::size_t i = 0; i < positions.size(); ++i) mesh.positions[i] = positions[i];
    for (std::size_t c = 0; c < corners.size(); ++c) mesh.corners[c] = {corners[c], 0, corners[c]};
    mesh.finishPrimitive();
    return node;
}

std::unique_ptr<MeshNode> unitGrid() {
    auto mesh = std::make_unique<MeshNode>();
    apply(*mesh, MESH_GRID, {{0, 1}, {1, 1}, {3, 64}, {4, 32}});
    return mesh;
}

TEST(MeshModifiers, BakeTransformScalesThenRotatesAboutXThenYThenZThenMoves) {
    struct Case {
        const char* what;
        std::initializer_list<std::pair<int, float>> params;
        Vec3 from, to;
    };
    const Case cases[] = {
        {"90 about Y takes +x to -z", {{4, 90}}, {1, 0, 0}, {0, 0, -1}},
        {"90 about Y takes +z to +x", {{4, 90}}, {0, 0, 1}, {1, 0, 0}},
        {"x halved before the turn", {{4, 90}, {6, -50}}, {2, 0, 0}, {0, 0, -1}},
        {"x doubled, then 90 about Z", {{5, 90}, {6, 100}}, {1, 0, 0}, {0, 2, 0}},
        {"X first: +y to +z, then Y: to +x", {{3, 90}, {4, 90}}, {0, 1, 0}, {1, 0, 0}},
        {"moved after scaling", {{0, 32}, {1, 64}, {2, -32}, {8, 100}}, {1, 1, 1}, {2, 3, 1}},
    };
    for (const Case& c : cases) {
        auto mesh = meshOf({c.from});
        apply(*mesh, MESH_BAKE_TRANSFORM, c.params);
        SCOPED_TRACE(c.what);
        EXPECT_VEC3_NEAR(mesh->positions[0], c.to.x, c.to.y, c.to.z, 1e-5f);
    }
}

TEST(MeshModifiers, BakeTransformLeavesNormalsAndTextureCoordinatesAlone) {
    auto mesh = unitGrid();
    apply(*mesh, MESH_NORMALS, {{0, 1}});
    apply(*mesh, MESH_BAKE_TRANSFORM, {{0, 320}, {3, 45}, {6, 50}});
    EXPECT_VEC3_EQ(mesh->normals[3], 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(mesh->texCoords[3].u, 1.0f);
    EXPECT_EQ(mesh->texCoords[3].v, 1.0f);
}

TEST(MeshModifiers, NormalsOfTheUnitGrid) {
    auto smooth = unitGrid();
    apply(*smooth, MESH_NORMALS, {{0, 1}});
    ASSERT_EQ(smooth->normalCount(), 4);
    for (const Vec3& n : smooth->normals) EXPECT_VEC3_EQ(n, 0.0f, 0.0f, 1.0f);
    for (const MeshCorner& c : smooth->corners) EXPECT_EQ(c.normalIndex, c.positionIndex);

    for (float flatParam : {0.0f, -1.0f, NAN}) {
        auto flat = unitGrid();
        apply(*flat, MESH_NORMALS, {{0, flatParam}});
        ASSERT_EQ(flat->normalCount(), 2) << flatParam;
        for (const Vec3& n : flat->normals) EXPECT_VEC3_EQ(n, 0.0f, 0.0f, 1.0f);
        for (std::size_t c = 0; c < 6; ++c) EXPECT_EQ(flat->corners[c].normalIndex, static_cast<int>(c / 3));
    }
}

TEST(MeshModifiers, SmoothNormalsJoinSharedIndicesOnlyAndSkipUnusedPositions) {
    // A roof: two triangles meeting at the ridge 1-2, one facing +x+z, one -x+z; position 4
    // coincides with 1 but is a different index, and position 5 is used by no triangle.
    auto mesh = meshOf({{1, 0, 0}, {0, 0, 1}, {0, 1, 1}, {-1, 0, 0}, {0, 0, 1}, {7, 7, 7}}, {0, 2, 1, 3, 4, 2});
    apply(*mesh, MESH_NORMALS, {{0, 1}});
    ASSERT_EQ(mesh->normalCount(), 6);
    const float s = 1.0f / std::sqrt(2.0f);
    EXPECT_VEC3_NEAR(mesh->normals[0], s, 0.0f, s, 1e-6f);
    EXPECT_VEC3_NEAR(mesh->normals[1], s, 0.0f, s, 1e-6f);        // only the first triangle names 1
    EXPECT_VEC3_NEAR(mesh->normals[2], 0.0f, 0.0f, 1.0f, 1e-6f);  // both: the sum normalised
    EXPECT_VEC3_NEAR(mesh->normals[4], -s, 0.0f, s, 1e-6f);
    EXPECT_VEC3_EQ(mesh->normals[5], 0.0f, 0.0f, 0.0f);
}

TEST(MeshModifiers, NormalsOfDegenerateAndEmptyMeshes) {
    auto line = meshOf({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 1, 2});
    apply(*line, MESH_NORMALS, {{0, 1}});
    for (const Vec3& n : line->normals) EXPECT_VEC3_EQ(n, 0.0f, 0.0f, 0.0f);  // never NaN

    auto empty = meshOf({{0, 0, 0}, {1, 0, 0}});
    apply(*empty, MESH_NORMALS, {{0, 1}});
    EXPECT_EQ(empty->normalCount(), 2);
    apply(*empty, MESH_NORMALS, {{0, 0}});
    EXPECT_EQ(empty->normalCount(), 0);
}

// The one-pass smoothing against the definition (every position against every triangle), bit
// for bit, on random small meshes with repeated, shared and unused indices, and on primitives.
TEST(MeshModifiers, OnePassSmoothNormalsMatchTheDefinitionBitForBit) {
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> coordinate(-2.0f, 2.0f);
    std::vector<std::unique_ptr<MeshNode>> meshes;
    for (int m = 0; m < 300; ++m) {
        const int positions = 1 + static_cast<int>(random() % 12);
        const int corners = 3 * static_cast<int>(random() % 25);
        std::vector<Vec3> p(static_cast<std::size_t>(positions));
        for (Vec3& v : p) v = {coordinate(random), coordinate(random), coordinate(random)};
        if (m % 3 == 0) p[0] = p.back();  // coinciding positions under different indices
        std::vector<std::int32_t> c(static_cast<std::size_t>(corners));
        for (std::int32_t& i : c) i = static_cast<std::int32_t>(random() % static_cast<unsigned>(positions));
        meshes.push_back(meshOf(p, c));
    }
    for (std::uint8_t type : {MESH_SPHERE, MESH_TUBE, MESH_GRID}) {
        auto mesh = std::make_unique<MeshNode>();
        apply(*mesh, type, {{0, 12}, {1, 7}, {3, 40}, {4, 50}, {6, 70}});
        apply(*mesh, MESH_TWIST, {{0, 20}, {3, 8}});
        meshes.push_back(std::move(mesh));
    }
    for (std::size_t m = 0; m < meshes.size(); ++m) {
        const std::vector<Vec3> faces = faceNormals(*meshes[m]);
        const std::vector<Vec3> fast = smoothNormals(*meshes[m], faces);
        const std::vector<Vec3> plain = smoothNormalsByDefinition(*meshes[m], faces);
        ASSERT_EQ(fast.size(), plain.size());
        for (std::size_t v = 0; v < fast.size(); ++v)
            ASSERT_TRUE(test::sameBits(fast[v], plain[v])) << "mesh " << m << " position " << v;
    }
}

TEST(MeshModifiers, TwistTurnsAboutTheYAxisThroughTheOrigin) {
    auto mesh = meshOf({{1, 0, 0}, {1, 5, 0}});
    apply(*mesh, MESH_TWIST, {{0, 9}});  // 1.5708 radians per unit of distance
    EXPECT_VEC3_NEAR(mesh->positions[0], 0.0f, 0.0f, -1.0f, 1e-5f);
    EXPECT_EQ(mesh->positions[1].y, 5.0f);  // y never changes

    // A position at the centre does not move; one at the origin does not either, although it
    // lies one unit from the centre: the turn is about the axis, not about the centre.
    auto centred = meshOf({{1, 2, 3}, {0, 0, 0}, {0, 0, 1}});
    apply(*centred, MESH_TWIST, {{0, 9}, {3, 32}, {4, 64}, {5, 96}});
    EXPECT_VEC3_EQ(centred->positions[0], 1.0f, 2.0f, 3.0f);
    EXPECT_VEC3_EQ(centred->positions[1], 0.0f, 0.0f, 0.0f);
    EXPECT_GT(std::fabs(centred->positions[2].x), 0.1f);  // 3 units from the centre: turned
    EXPECT_NEAR(std::hypot(centred->positions[2].x, centred->positions[2].z), 1.0f, 1e-6f);
}

TEST(MeshModifiers, UvTransformScalesThenOffsets) {
    auto mesh = meshOf({{0, 0, 0}});
    mesh->texCoords[0] = {0.25f, 0.5f};
    apply(*mesh, MESH_UV_TRANSFORM, {{0, 50}, {3, 100}});
    EXPECT_EQ(mesh->texCoords[0].u, 1.0f);
    EXPECT_EQ(mesh->texCoords[0].v, 0.5f);
    apply(*mesh, MESH_UV_TRANSFORM, {{1, -25}, {4, -50}});
    EXPECT_EQ(mesh->texCoords[0].u, 1.0f);
    EXPECT_EQ(mesh->texCoords[0].v, 0.0f);
}

// A 4 x 4 texture whose blue channel in row y, column x is 10 * (4 y + x) + 1, with the other
// channels set to show that only blue counts.
class MeshDisplaceTest : public test::MeshRegistryTest {
protected:
    void SetUp() override {
        MeshRegistryTest::SetUp();
        TextureNode& texture = add<TextureNode>(NodeCategory::Texture);
        texture.resize(4);
        for (std::uint32_t i = 0; i < 16; ++i) texture.pixels[i] = 0xFFFFFF00u | (10u * i + 1u);
        add<TextureNode>(NodeCategory::Texture).resize(2);  // texture 1: all zero
    }

    // One corner at texture coordinate (u, v) on position 0 with normal (0, 0, 1); returns the
    // z the displacement by `amount` moves it to.
    float displacedAt(float u, float v, float amount = 100000.0f) {
        auto mesh = meshOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
        apply(*mesh, MESH_NORMALS, {{0, 1}});
        mesh->texCoords[0] = {u, v};
        mesh->texCoords[1] = mesh->texCoords[2] = {0.6f, 0.6f};  // h = 51 for the others
        apply(*mesh, MESH_DISPLACE, {{0, 0}, {3, amount}});
        return mesh->positions[0].z;
    }
};

TEST_F(MeshDisplaceTest, SamplesTheBlueChannelAtTheCornerTextureCoordinateWrapping) {
    struct Case {
        float u, v, h;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 1},      // texel (0, 0)
        {0.3f, 0.0f, 11},     // column trunc(1.2) = 1
        {0.0f, 0.5f, 81},     // row 2
        {1.0f, 0.0f, 1},      // u = 1.0 wraps to column 0
        {1.76f, 1.26f, 71},   // column 7 mod 4 = 3, row 5 mod 4 = 1
        {-0.25f, 0.0f, 31},   // column -1 wraps to 3
        {-0.1f, -0.3f, 121},  // truncated toward zero: column 0; row -1 wraps to 3
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(displacedAt(c.u, c.v), c.h) << c.u << ", " << c.v;
}

TEST_F(MeshDisplaceTest, MovesASharedPositionOncePerCorner) {
    TextureNode& texture = *dynamic_cast<TextureNode*>(registry.list(NodeCategory::Texture).get(0));
    std::fill(texture.pixels.begin(), texture.pixels.end(), 100u);  // h = 100 everywhere
    auto mesh = unitGrid();
    apply(*mesh, MESH_NORMALS, {{0, 1}});
    apply(*mesh, MESH_DISPLACE, {{0, 0}, {3, 1000}});  // 100 * 1000 * 0.00001 = 1 per corner
    const float expectedZ[4] = {1, 2, 2, 1};           // positions 1 and 2 serve two corners each
    for (std::size_t p = 0; p < 4; ++p) EXPECT_EQ(mesh->positions[p].z, expectedZ[p]) << p;
    EXPECT_EQ(mesh->positions[3].x, 1.0f);
}

TEST_F(MeshDisplaceTest, PositionsWithoutANormalAtTheirIndexStayPut) {
    TextureNode& texture = *dynamic_cast<TextureNode*>(registry.list(NodeCategory::Texture).get(0));
    std::fill(texture.pixels.begin(), texture.pixels.end(), 100u);
    auto flat = unitGrid();
    apply(*flat, MESH_NORMALS, {{0, 0}});  // two normals for four positions
    apply(*flat, MESH_DISPLACE, {{0, 0}, {3, 1000}});
    const float expectedZ[4] = {1, 2, 0, 0};  // normals 0 and 1 exist; positions 2, 3 have none
    for (std::size_t p = 0; p < 4; ++p) EXPECT_EQ(flat->positions[p].z, expectedZ[p]) << p;

    auto placeholder = unitGrid();  // one zero normal, from the primitive
    apply(*placeholder, MESH_DISPLACE, {{0, 0}, {3, 1000}});
    for (std::size_t p = 0; p < 4; ++p) EXPECT_EQ(placeholder->positions[p].z, 0.0f) << p;
}

TEST_F(MeshDisplaceTest, DoesNothingWithoutATextureOrWithAZeroBlueChannel) {
    for (float index : {-1.0f, 2.0f, 1.0f, NAN}) {  // none, past the list, all-zero texture, NaN
        auto mesh = unitGrid();
        apply(*mesh, MESH_NORMALS, {{0, 1}});
        apply(*mesh, MESH_DISPLACE, {{0, index}, {3, 1000}});
        for (const Vec3& p : mesh->positions) EXPECT_EQ(p.z, 0.0f) << index;
    }
    setActiveRegistry(nullptr);  // no registry: no texture either
    auto mesh = unitGrid();
    apply(*mesh, MESH_NORMALS, {{0, 1}});
    apply(*mesh, MESH_DISPLACE, {{0, 0}, {3, 1000}});
    for (const Vec3& p : mesh->positions) EXPECT_EQ(p.z, 0.0f);
}

}  // namespace
}  // namespace orvane
