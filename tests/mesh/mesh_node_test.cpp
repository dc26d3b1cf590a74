// MeshNode as constructed, its array replacement, clear, the state operations (types 0-7) with
// their references into the registry, and the types that do nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "mesh/mesh_node.h"
#include "mesh_test_support.h"
#include "texture/texture_node.h"

namespace orvane {
namespace {

using test::apply;

// Pins every default of a fresh node. Later checks compare against these values, for example
// shininess 20 and a unit scale after operations that must not touch them.
TEST(MeshNode, StartsEmptyWithTheDefaultState) {
    const MeshNode mesh;
    EXPECT_EQ(mesh.positionCount() + mesh.texCoordCount() + mesh.normalCount() + mesh.cornerCount(), 0);
    EXPECT_VEC3_EQ(mesh.position, 0.0f, 0.0f, 0.0f);
    EXPECT_VEC3_EQ(mesh.rotation, 0.0f, 0.0f, 0.0f);
    EXPECT_VEC3_EQ(mesh.scale, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(mesh.copyCount, 0);
    EXPECT_EQ(mesh.copyScale, 1.0f);
    const MeshMaterial& m = mesh.material;
    EXPECT_EQ(m.ambient, (Rgba{0.2f, 0.2f, 0.2f, 1.0f}));
    EXPECT_EQ(m.diffuse, (Rgba{0.85f, 0.85f, 0.85f, 1.0f}));
    EXPECT_EQ(m.specular, (Rgba{0.54f, 0.54f, 0.54f, 1.0f}));
    EXPECT_EQ(m.shininess, 20.0f);
    EXPECT_EQ(m.blendMode, 0);
    EXPECT_TRUE(m.depthWrite);
    EXPECT_FALSE(m.useShader);
    EXPECT_EQ(m.program.vertexSource, nullptr);
    EXPECT_EQ(mesh.geometry.cullMode, 0);
    EXPECT_EQ(mesh.geometry.vertexBuffer, 0u);
    EXPECT_EQ(mesh.textures[0], nullptr);
    EXPECT_EQ(mesh.textures[1], nullptr);
    EXPECT_EQ(mesh.sharedGeometry, nullptr);
    EXPECT_EQ(mesh.parent, nullptr);
    EXPECT_TRUE(mesh.text.string.empty());
    EXPECT_EQ(mesh.text.depth, 0.2f);
}

TEST(MeshNode, ReplacingAnArrayZeroFillsItEvenAtTheSameCount) {
    MeshNode mesh;
    // A 1 by 1 grid, 2 by 1 units, holds 4 positions and 6 corners. The resizes below therefore
    // ask for the counts already held, and they must still zero every entry.
    apply(mesh, MESH_GRID, {{0, 1}, {1, 1}, {3, 64}, {4, 32}});
    mesh.setPositionCount(4);
    mesh.setCornerCount(6);
    for (const Vec3& p : mesh.positions) EXPECT_VEC3_EQ(p, 0.0f, 0.0f, 0.0f);
    for (const MeshCorner& c : mesh.corners) EXPECT_EQ(c.positionIndex + c.normalIndex + c.texCoordIndex, 0);
    // A negative count leaves the array empty rather than failing.
    mesh.setTexCoordCount(-3);
    EXPECT_EQ(mesh.texCoordCount(), 0);
}

TEST(MeshNode, ClearFreesArraysAndLinksButKeepsTheState) {
    MeshNode other;
    MeshNode mesh;
    // A 4 by 4 sphere with its geometry built gives clear arrays, buffers and links to drop.
    apply(mesh, MESH_SPHERE, {{0, 4}, {1, 4}, {3, 32}});
    mesh.buildGeometry();
    mesh.copyCount = 3;
    mesh.sharedGeometry = &other.geometry;
    mesh.parent = &other;
    mesh.position = {1, 2, 3};
    mesh.geometry.cullMode = 2;
    // Clear resets the arrays, the built geometry, copyCount and both links. The transform and the
    // cull mode survive it, as the checks below show.
    mesh.clear();
    EXPECT_EQ(mesh.positionCount() + mesh.texCoordCount() + mesh.normalCount() + mesh.cornerCount(), 0);
    EXPECT_EQ(mesh.geometry.vertexCount() + mesh.geometry.indexCount(), 0);
    EXPECT_EQ(mesh.copyCount, 0);
    EXPECT_EQ(mesh.sharedGeometry, nullptr);
    EXPECT_EQ(mesh.parent, nullptr);
    EXPECT_VEC3_EQ(mesh.position, 1.0f, 2.0f, 3.0f);
    EXPECT_EQ(mesh.geometry.cullMode, 2);
}

TEST(MeshNode, TransformColoursRenderStateAndCopies) {
    MeshNode mesh;
    // Parameters 0 to 2 are position over 32 (32 gives 1, 64 gives 2), 3 to 5 are rotation as
    // given, and 6 to 8 are scale as 1 + p / 10, so 0, -10 and 5 give 1, 0 and 1.5.
    apply(mesh, MESH_TRANSFORM, {{0, 32}, {1, 64}, {2, -32}, {3, 10}, {4, -20}, {5, 370}, {6, 0}, {7, -10}, {8, 5}});
    EXPECT_VEC3_EQ(mesh.position, 1.0f, 2.0f, -1.0f);
    EXPECT_VEC3_EQ(mesh.rotation, 10.0f, -20.0f, 370.0f);  // degrees, as they are
    EXPECT_VEC3_EQ(mesh.scale, 1.0f, 0.0f, 1.5f);
    // With no parameters every one reads as 0, so the same rules give position 0 and scale 1.
    apply(mesh, MESH_TRANSFORM);
    EXPECT_VEC3_EQ(mesh.position, 0.0f, 0.0f, 0.0f);
    EXPECT_VEC3_EQ(mesh.scale, 1.0f, 1.0f, 1.0f);

    // Parameters are divided by 255 into ambient (0 to 2), diffuse (3 to 5) and specular (6 to 8):
    // 51 gives 0.2 and 25.5 gives 0.1. Alpha stays 1, and shininess takes parameter 9 as it is.
    apply(mesh, MESH_COLOURS, {{0, 255}, {1, 51}, {3, 102}, {5, 255}, {7, 25.5f}, {9, 64}});
    EXPECT_EQ(mesh.material.ambient, (Rgba{1.0f, 0.2f, 0.0f, 1.0f}));
    EXPECT_EQ(mesh.material.diffuse, (Rgba{0.4f, 0.0f, 1.0f, 1.0f}));
    EXPECT_EQ(mesh.material.specular, (Rgba{0.0f, 0.1f, 0.0f, 1.0f}));
    EXPECT_EQ(mesh.material.shininess, 64.0f);

    struct RenderCase {
        float depthParam;
        bool depthWrite;
    };
    // Depth writing is on only for a positive parameter 3; zero, negative and NaN all turn it off.
    // Parameter 0 is truncated, so 2.9 gives blend mode 2.
    for (const RenderCase c : {RenderCase{0, false}, {0.001f, true}, {-1, false}, {NAN, false}}) {
        apply(mesh, MESH_RENDER_STATE, {{0, 2.9f}, {3, c.depthParam}, {6, 3}});
        EXPECT_EQ(mesh.material.depthWrite, c.depthWrite) << c.depthParam;
    }
    EXPECT_EQ(mesh.material.blendMode, 2);
    EXPECT_EQ(mesh.geometry.cullMode, 3);

    // Offsets are parameters 3 to 5 over 32, and rotation comes from 6 as given. Copy scale is 1 +
    // p / 100 from parameter 9: 0 gives 1 and -50 gives 0.5.
    apply(mesh, MESH_COPIES, {{0, 3}, {3, 32}, {4, 0}, {5, -64}, {6, 15}, {9, 0}});
    EXPECT_EQ(mesh.copyCount, 3);
    EXPECT_VEC3_EQ(mesh.copyOffset, 1.0f, 0.0f, -2.0f);
    EXPECT_VEC3_EQ(mesh.copyRotation, 15.0f, 0.0f, 0.0f);
    EXPECT_EQ(mesh.copyScale, 1.0f);
    apply(mesh, MESH_COPIES, {{0, -2}, {9, -50}});
    // A negative copy count is kept as given.
    EXPECT_EQ(mesh.copyCount, -2);
    EXPECT_EQ(mesh.copyScale, 0.5f);
}

// Each test gets its own registry made active, so index parameters look up the nodes that add
// appended, in the order they were added.
class MeshReferences : public test::MeshRegistryTest {};

TEST_F(MeshReferences, TexturesByPositionCaptureOrNone) {
    TextureNode& t0 = add<TextureNode>(NodeCategory::Texture);
    TextureNode& t1 = add<TextureNode>(NodeCategory::Texture);
    TextureNode capture;
    meshCaptureTexture = &capture;
    MeshNode& mesh = add<MeshNode>(NodeCategory::Mesh);

    struct Case {
        float p0, p3;
        TextureNode *first, *second;
    };
    // Both slots truncate their index and pick a texture by list position. -1 gives none, -2 gives
    // the capture texture, and -3, NaN or an index past the list give none.
    const Case cases[] = {
        {1, 0, &t1, &t0},
        {-1, -2, nullptr, &capture},
        {2, 1.9f, nullptr, &t1},  // one past the list; truncated
        {-3, NAN, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        apply(mesh, MESH_TEXTURES, {{0, c.p0}, {3, c.p3}});
        EXPECT_EQ(mesh.textures[0], c.first) << c.p0;
        EXPECT_EQ(mesh.textures[1], c.second) << c.p3;
    }
    meshCaptureTexture = nullptr;
    apply(mesh, MESH_TEXTURES, {{0, -2}});
    EXPECT_EQ(mesh.textures[0], nullptr);  // no rendering context: no capture texture
}

TEST_F(MeshReferences, InstanceKeepsItsGeometryWhenTheIndexNamesNoMesh) {
    MeshNode& a = add<MeshNode>(NodeCategory::Mesh);
    MeshNode& b = add<MeshNode>(NodeCategory::Mesh);
    add<TextureNode>(NodeCategory::Texture);
    apply(a, MESH_INSTANCE, {{0, 1}});
    EXPECT_EQ(a.sharedGeometry, &b.geometry);
    // Index 2 is past the two meshes. Like -1, it leaves sharedGeometry as it was rather than
    // clearing it.
    apply(a, MESH_INSTANCE, {{0, 2}});
    EXPECT_EQ(a.sharedGeometry, &b.geometry);
    apply(a, MESH_INSTANCE, {{0, -1}});
    EXPECT_EQ(a.sharedGeometry, &b.geometry);
    apply(a, MESH_INSTANCE, {{0, 0}});
    EXPECT_EQ(a.sharedGeometry, &a.geometry);  // itself is allowed
}

TEST_F(MeshReferences, ParentRefusesOnlyTheNodeItself) {
    MeshNode& a = add<MeshNode>(NodeCategory::Mesh);
    MeshNode& b = add<MeshNode>(NodeCategory::Mesh);
    // Parent indices count the meshes in the registry. Only the node's own index is refused and
    // leaves the old parent in place, while an index past the list clears it.
    apply(a, MESH_PARENT, {{0, 1}});
    EXPECT_EQ(a.parent, &b);
    apply(a, MESH_PARENT, {{0, 0}});
    EXPECT_EQ(a.parent, &b);  // itself: unchanged
    apply(b, MESH_PARENT, {{0, 0}});
    EXPECT_EQ(b.parent, &a);  // a cycle of two is accepted; drawing stops it
    apply(a, MESH_PARENT, {{0, 2}});
    EXPECT_EQ(a.parent, nullptr);  // past the list: cleared
}

TEST(MeshNode, ShaderChoosesAPairOfTheTableOrNone) {
    MeshNode mesh;
    for (int kind = 1; kind <= 4; ++kind) {
        // Adding 0.5 checks that the kind is truncated. Each kind from 1 to 4 installs its own
        // vertex and fragment pair from shaderSources, and every fragment source must mention
        // tex0.
        apply(mesh, MESH_SHADER, {{0, static_cast<float>(kind) + 0.5f}});
        EXPECT_TRUE(mesh.material.useShader);
        ASSERT_NE(mesh.material.program.vertexSource, nullptr);
        EXPECT_EQ(mesh.material.program.vertexSource, shaderSources(kind).vertex);
        EXPECT_EQ(mesh.material.program.fragmentSource, shaderSources(kind).fragment);
        EXPECT_NE(std::strstr(mesh.material.program.fragmentSource, "tex0"), nullptr);
    }
    apply(mesh, MESH_SHADER, {{0, 7}});  // any other kind: the pair stays, the shader is on
    EXPECT_EQ(mesh.material.program.fragmentSource, shaderSources(4).fragment);
    EXPECT_TRUE(mesh.material.useShader);
    // Kind 0 alone turns the shader off and empties both sources.
    apply(mesh, MESH_SHADER, {{0, 0}});
    EXPECT_EQ(mesh.material.program.vertexSource, nullptr);
    EXPECT_EQ(mesh.material.program.fragmentSource, nullptr);
    EXPECT_FALSE(mesh.material.useShader);
}

TEST(MeshNode, TypesWithoutAnOperationChangeNothing) {
    // Types 0 to 7 are the operations above. Each of these others, up to 255, must leave the
    // geometry, transform, copies and material exactly as the grid left them, even with every
    // parameter set to 33.
    for (int type : {8, 9, 11, 14, 17, 18, 19, 23, 26, 200, 255}) {
        MeshNode mesh;
        apply(mesh, MESH_GRID, {{0, 1}, {1, 1}, {3, 64}, {4, 32}});
        Operation op = test::meshOp(static_cast<std::uint8_t>(type));
        for (int i = 0; i < OP_PARAM_COUNT; ++i) op.setParam(i, 33.0f);
        mesh.applyOp(op);
        EXPECT_EQ(mesh.positionCount(), 4) << type;
        EXPECT_EQ(mesh.cornerCount(), 6) << type;
        EXPECT_VEC3_EQ(mesh.positions[0], -1.0f, -0.5f, 0.0f);
        EXPECT_VEC3_EQ(mesh.position, 0.0f, 0.0f, 0.0f);
        EXPECT_VEC3_EQ(mesh.scale, 1.0f, 1.0f, 1.0f);
        EXPECT_EQ(mesh.copyCount, 0) << type;
        EXPECT_EQ(mesh.material.shininess, 20.0f) << type;
    }
}

}  // namespace
}  // namespace orvane
