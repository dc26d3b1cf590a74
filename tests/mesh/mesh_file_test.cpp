// MESH_FILE: a mesh file from the asset pack replaces the mesh's arrays; damaged entries (counts
// running past the entry, a partial triangle, indices at or beyond V), a missing name and an
// unknown name leave the mesh as it was. Files and packs are written byte by byte by the tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mesh/mesh_file_support.h"
#include "mesh/mesh_node.h"
#include "mesh/mesh_ops.h"
#include "mesh/mesh_test_support.h"
#include "scene/asset_pack.h"
#include "texture/pack_test_support.h"

namespace orvane {
namespace {

using test::FileVertex;
using test::meshFileBytes;

Operation fileOp(std::string name) {
    Operation op = test::meshOp(MESH_FILE);
    op.name = std::move(name);
    return op;
}

// Each test sets the process's pack; none is left behind.
class MeshFile : public ::testing::Test {
protected:
    void TearDown() override { setAssetPack({}); }

    // A pack of the entries, in order, made the demo's pack.
    void usePack(const std::vector<std::pair<std::string, std::vector<std::byte>>>& entries) {
        pack_.clear();
        for (const auto& [name, data] : entries) test::appendEntry(pack_, name, data);
        setAssetPack(pack_);
    }

    std::vector<std::byte> pack_;
};

// A mesh that already holds something, to see what a load replaces or keeps.
void fillWithPrimitive(MeshNode& mesh) {
    mesh.setPositionCount(4);
    mesh.setTexCoordCount(2);
    mesh.setNormalCount(5);
    mesh.setCornerCount(6);
    for (int i = 0; i < 4; ++i) mesh.positions[static_cast<std::size_t>(i)] = {1.0f + i, 2.0f, 3.0f};
    mesh.texCoords[1] = {0.25f, 0.75f};
    mesh.normals[4] = {0.0f, 1.0f, 0.0f};
    for (int j = 0; j < 6; ++j) mesh.corners[static_cast<std::size_t>(j)] = {j % 4, 4, j % 2};
}

void expectStillThePrimitive(const MeshNode& mesh) {
    ASSERT_EQ(mesh.positionCount(), 4);
    ASSERT_EQ(mesh.texCoordCount(), 2);
    ASSERT_EQ(mesh.normalCount(), 5);
    ASSERT_EQ(mesh.cornerCount(), 6);
    for (int i = 0; i < 4; ++i) EXPECT_VEC3_EQ(mesh.positions[static_cast<std::size_t>(i)], 1.0f + i, 2.0f, 3.0f);
    EXPECT_EQ(mesh.texCoords[1].v, 0.75f);
    EXPECT_VEC3_EQ(mesh.normals[4], 0.0f, 1.0f, 0.0f);
    for (int j = 0; j < 6; ++j) {
        EXPECT_EQ(mesh.corners[static_cast<std::size_t>(j)].positionIndex, j % 4);
        EXPECT_EQ(mesh.corners[static_cast<std::size_t>(j)].normalIndex, 4);
        EXPECT_EQ(mesh.corners[static_cast<std::size_t>(j)].texCoordIndex, j % 2);
    }
}

TEST_F(MeshFile, ThreeVertexFileReplacesAPrimitiveThroughApplyOp) {
    usePack({{"other.tga", std::vector<std::byte>(30, std::byte{7})},
             {"tri.msh", meshFileBytes({{-0.882f, -0.286f, 2.127f, 0.0f, 0.0f},
                                        {1.5f, 0.0f, -3.0f, 1.0f, 0.0f},
                                        {0.0f, 2.5f, 0.0f, -0.5f, 4.0f}},
                                       {0, 1, 2})}});
    MeshNode mesh;
    fillWithPrimitive(mesh);
    Operation op = fileOp("tri.msh");
    mesh.applyOp(op);

    ASSERT_EQ(mesh.positionCount(), 3);
    ASSERT_EQ(mesh.texCoordCount(), 3);
    ASSERT_EQ(mesh.cornerCount(), 3);
    ASSERT_EQ(mesh.normalCount(), 1);
    EXPECT_VEC3_EQ(mesh.positions[0], -0.882f, -0.286f, 2.127f);
    EXPECT_VEC3_EQ(mesh.positions[1], 1.5f, 0.0f, -3.0f);
    EXPECT_VEC3_EQ(mesh.positions[2], 0.0f, 2.5f, 0.0f);
    EXPECT_EQ(mesh.texCoords[1].u, 1.0f);
    EXPECT_EQ(mesh.texCoords[2].u, -0.5f);  // outside 0..1 is kept: textures repeat
    EXPECT_EQ(mesh.texCoords[2].v, 4.0f);
    EXPECT_VEC3_EQ(mesh.normals[0], 0.0f, 0.0f, 0.0f);
    for (int j = 0; j < 3; ++j) {
        const MeshCorner& c = mesh.corners[static_cast<std::size_t>(j)];
        EXPECT_EQ(c.positionIndex, j);
        EXPECT_EQ(c.normalIndex, 0);
        EXPECT_EQ(c.texCoordIndex, j);
    }
}

TEST_F(MeshFile, IndexFFFFNamesVertex65535) {
    std::vector<FileVertex> vertices(65536, FileVertex{0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    vertices[65535] = {7.0f, 8.0f, 9.0f, 0.5f, 0.25f};
    vertices[32768] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    usePack({{"big.msh", meshFileBytes(vertices, {0xFFFF, 0, 0x8000})}});
    MeshNode mesh;
    applyMeshFile(mesh, fileOp("big.msh"));

    ASSERT_EQ(mesh.positionCount(), 65536);
    ASSERT_EQ(mesh.cornerCount(), 3);
    EXPECT_EQ(mesh.corners[0].positionIndex, 65535);
    EXPECT_EQ(mesh.corners[0].texCoordIndex, 65535);
    EXPECT_EQ(mesh.corners[1].positionIndex, 0);
    EXPECT_EQ(mesh.corners[2].positionIndex, 32768);
    EXPECT_VEC3_EQ(mesh.positions[65535], 7.0f, 8.0f, 9.0f);
    EXPECT_EQ(mesh.texCoords[65535].v, 0.25f);
}

TEST_F(MeshFile, NoIndicesGiveNoTriangles) {
    usePack({{"points.msh", meshFileBytes({{1, 2, 3, 0, 0}, {4, 5, 6, 0, 0}}, {})}});
    MeshNode mesh;
    fillWithPrimitive(mesh);
    applyMeshFile(mesh, fileOp("points.msh"));
    EXPECT_EQ(mesh.positionCount(), 2);
    EXPECT_EQ(mesh.cornerCount(), 0);
    EXPECT_EQ(mesh.normalCount(), 1);
}

// Each damaged entry is followed by another entry, so the pack has bytes to spare: reading
// on past the entry would find them, and the mesh must stay as it was all the same.
TEST_F(MeshFile, DamagedEntriesLeaveTheMeshUnchanged) {
    const std::vector<FileVertex> three = {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {0, 1, 0, 0, 1}};
    std::vector<std::byte> countsOnly = meshFileBytes({}, {});
    countsOnly.resize(6);
    struct Case {
        const char* what;
        std::vector<std::byte> bytes;
    };
    const Case cases[] = {
        {"shorter than the two counts", countsOnly},
        {"vertex count past the entry", meshFileBytes({three[0], three[1]}, {}, 3, 0)},
        {"index count past the entry", meshFileBytes(three, {0, 1, 2}, 3, 6)},
        {"largest counts (a 32-bit size sum would wrap)", meshFileBytes(three, {0, 1, 2}, 0xFFFFFFFF, 0xFFFFFFFF)},
        {"counts summing to 2^32 bytes", meshFileBytes(three, {0, 1, 2}, 0x0CCCCCCC, 0x8)},
        {"index count not a multiple of 3", meshFileBytes(three, {0, 1, 2, 0})},
        {"index equal to the vertex count", meshFileBytes(three, {0, 1, 3})},
        {"index 0xFFFF with three vertices", meshFileBytes(three, {0xFFFF, 1, 2})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        usePack({{"bad.msh", c.bytes}, {"next.msh", meshFileBytes(three, {0, 1, 2, 2, 1, 0})}});
        MeshNode mesh;
        fillWithPrimitive(mesh);
        applyMeshFile(mesh, fileOp("bad.msh"));
        expectStillThePrimitive(mesh);
    }
}

TEST_F(MeshFile, MissingOrUnknownNameLeavesTheMeshUnchanged) {
    usePack({{"cube.msh", meshFileBytes({{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}}, {0, 1, 2})}});
    for (const char* name : {"", "Cube.msh", "cube", "cube.msh.bak"}) {
        SCOPED_TRACE(name);
        MeshNode mesh;
        fillWithPrimitive(mesh);
        applyMeshFile(mesh, fileOp(name));
        expectStillThePrimitive(mesh);
    }
    setAssetPack({});  // no pack at all
    MeshNode mesh;
    fillWithPrimitive(mesh);
    applyMeshFile(mesh, fileOp("cube.msh"));
    expectStillThePrimitive(mesh);
}

}  // namespace
}  // namespace orvane
