// The GPU-ready geometry without GL: one vertex per corner with the identity index array, the
// tangent basis per triangle, the 64-byte vertex record, and the parent chain's order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "mesh/mesh_node.h"
#include "mesh_test_support.h"

namespace orvane {
namespace {

using test::apply;

// buildGeometry emits one vertex per corner rather than per position, so positions 1 and 2, which
// both triangles share, each appear twice among the six vertices.
TEST(MeshGeometry, OneVertexPerCornerFromTheCornersOwnIndices) {
    MeshNode mesh;
    mesh.setPositionCount(4);
    mesh.setNormalCount(2);
    mesh.setTexCoordCount(3);
    mesh.setCornerCount(6);
    // Each position's x equals its index, so a vertex's x shows which position its corner named:
    // the expected {0, 1, 2, 2, 1, 3} are exactly the corners' position indices.
    for (std::size_t i = 0; i < 4; ++i) mesh.positions[i] = {static_cast<float>(i), 0, 0};
    mesh.normals[1] = {0, 1, 0};
    mesh.texCoords[2] = {0.25f, 0.75f};
    // Two triangles sharing positions 1 and 2; corner 4 takes normal 1 and texture coordinate 2.
    const MeshCorner corners[6] = {{0, 0, 0}, {1, 0, 1}, {2, 0, 0}, {2, 0, 1}, {1, 1, 2}, {3, 0, 0}};
    std::copy(std::begin(corners), std::end(corners), mesh.corners.begin());
    mesh.buildGeometry();

    const MeshGeometry& g = mesh.geometry;
    ASSERT_EQ(g.vertexCount(), 6);
    ASSERT_EQ(g.indexCount(), 6);
    // The index array is the identity (index i names vertex i), since no two corners share a
    // vertex record.
    for (std::uint32_t i = 0; i < 6; ++i) EXPECT_EQ(g.indices[i], i);
    const float expectedX[6] = {0, 1, 2, 2, 1, 3};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(g.vertices[i].position.x, expectedX[i]) << i;
    EXPECT_VEC3_EQ(g.vertices[4].normal, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(g.vertices[4].texCoord.u, 0.25f);
    EXPECT_EQ(g.vertices[4].texCoord.v, 0.75f);
    // The two padding floats stay zero and fill the record out to 64 bytes.
    EXPECT_EQ(g.vertices[4].unused[0], 0.0f);
    EXPECT_EQ(g.vertices[4].unused[1], 0.0f);

    // After shrinking to three corners, a rebuild must report three vertices, not keep the six
    // earlier records.
    mesh.setCornerCount(3);  // rebuilding discards the old records
    mesh.buildGeometry();
    EXPECT_EQ(mesh.geometry.vertexCount(), 3);
}

TEST(MeshGeometry, IndicesOutsideTheirArraysReadZeros) {
    MeshNode mesh;
    mesh.setPositionCount(1);
    mesh.setCornerCount(3);
    mesh.positions[0] = {5, 5, 5};
    // Corner 1 names position 7 when only position 0 exists, plus normal -1 and texture coordinate
    // 99 with no such arrays; each lookup yields zeros instead of reading out of range.
    mesh.corners[1] = {7, -1, 99};  // no normals or texture coordinates at all
    mesh.buildGeometry();
    EXPECT_VEC3_EQ(mesh.geometry.vertices[0].position, 5.0f, 5.0f, 5.0f);
    EXPECT_VEC3_EQ(mesh.geometry.vertices[1].position, 0.0f, 0.0f, 0.0f);
}

// One triangle of the given positions, normals (0, 0, 1) and texture coordinates.
MeshGeometry triangle(const Vec3 (&p)[3], const TexCoord (&t)[3]) {
    MeshGeometry g;
    g.vertices.resize(3);
    g.indices = {0, 1, 2};
    for (std::size_t i = 0; i < 3; ++i) {
        g.vertices[i].position = p[i];
        g.vertices[i].normal = {0, 0, 1};
        g.vertices[i].texCoord = t[i];
    }
    // computeTangents derives each vertex's tangent and binormal from the triangle's edges and
    // texture-coordinate differences, and the tangent is made orthogonal to the normal (0, 0, 1).
    computeTangents(g);
    return g;
}

TEST(MeshGeometry, TangentFollowsTheTexturesUDirectionOrthogonalToTheNormal) {
    struct Case {
        const char* what;
        Vec3 p[3];
        TexCoord t[3];
        Vec3 tangent, binormal;
    };
    // For "u along x", the edges are (1, 0, 0) and (0, 1, 0) with texture steps (1, 0) and (0, 1),
    // giving tangent +x and binormal +y. Swapping the texture coordinates turns them to +y and -x.
    // The two degenerate mappings must give zero vectors, not NaN.
    const Case cases[] = {
        {"u along x", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0}, {1, 0}, {0, 1}}, {1, 0, 0}, {0, 1, 0}},
        {"u along y, negative divisor",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
         {{0, 0}, {0, 1}, {1, 0}},
         {0, 1, 0},
         {-1, 0, 0}},
        {"z part removed against the normal",
         {{0, 0, 0}, {1, 0, 1}, {0, 1, 0}},
         {{0, 0}, {1, 0}, {0, 1}},
         {1, 0, 0},
         {0, 1, 0}},
        {"texture coordinates all equal",
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}},
         {0, 0, 0},
         {0, 0, 0}},
        {"u constant along a line", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0}, {0, 1}, {0, 2}}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const MeshGeometry g = triangle(c.p, c.t);
        SCOPED_TRACE(c.what);
        for (const MeshVertex& v : g.vertices) {
            EXPECT_VEC3_NEAR(v.tangent, c.tangent.x, c.tangent.y, c.tangent.z, 1e-6f);
            EXPECT_VEC3_NEAR(v.binormal, c.binormal.x, c.binormal.y, c.binormal.z, 1e-6f);
        }
    }
}

TEST(MeshGeometry, EveryVertexGetsOnlyItsOwnTrianglesDirection) {
    MeshNode mesh;
    apply(mesh, MESH_GRID, {{0, 1}, {1, 1}, {3, 64}, {4, 32}});
    apply(mesh, MESH_NORMALS, {{0, 1}});
    mesh.texCoords[3] = {5, 5};  // skews only the second triangle's texture mapping
    // Vertices 0..2 are the first triangle's corners and 3..5 the second's. The first keeps an
    // exact +x tangent although texture coordinate 3 changed, so tangents are per triangle, not
    // averaged over shared positions.
    mesh.buildGeometry();
    for (std::size_t i = 0; i < 3; ++i) EXPECT_VEC3_EQ(mesh.geometry.vertices[i].tangent, 1.0f, 0.0f, 0.0f);
    for (std::size_t i = 3; i < 6; ++i) EXPECT_GT(std::fabs(mesh.geometry.vertices[i].tangent.y), 0.1f);
}

TEST(MeshGeometry, VertexRecordKeepsTheFieldsAtTheirByteOffsets) {
    MeshVertex v;
    v.position = {1, 2, 3};
    v.normal = {4, 5, 6};
    v.tangent = {7, 8, 9};
    v.binormal = {10, 11, 12};
    v.texCoord = {13, 14};
    float words[16];
    static_assert(sizeof(words) == sizeof(MeshVertex));
    std::memcpy(words, &v, sizeof v);
    // Words 0..13 hold position, normal, tangent and binormal (three floats each), then u and v;
    // words 14 and 15 are padding, 16 × 4 = 64 bytes.
    for (int i = 0; i < 14; ++i) EXPECT_EQ(words[i], static_cast<float>(i + 1)) << i;
    EXPECT_EQ(words[14], 0.0f);
    EXPECT_EQ(words[15], 0.0f);
}

// transformChain lists the nodes root first and ends with the node itself. On a cycle it stops
// before any node would appear twice: from a around a → b → c → a it gives c, b, a.
TEST(MeshGeometry, TransformChainRunsFromTheRootAndStopsAtACycle) {
    MeshNode a, b, c;
    EXPECT_EQ(transformChain(a), (std::vector<const MeshNode*>{&a}));
    a.parent = &b;
    b.parent = &c;
    EXPECT_EQ(transformChain(a), (std::vector<const MeshNode*>{&c, &b, &a}));
    c.parent = &a;  // a -> b -> c -> a
    EXPECT_EQ(transformChain(a), (std::vector<const MeshNode*>{&c, &b, &a}));
    EXPECT_EQ(transformChain(b), (std::vector<const MeshNode*>{&a, &c, &b}));
    c.parent = &b;  // a -> b -> c -> b: the loop does not contain a
    EXPECT_EQ(transformChain(a), (std::vector<const MeshNode*>{&c, &b, &a}));
    a.parent = &a;  // set directly: MESH_PARENT refuses it, the walk still ends
    EXPECT_EQ(transformChain(a), (std::vector<const MeshNode*>{&a}));
}

}  // namespace
}  // namespace orvane
