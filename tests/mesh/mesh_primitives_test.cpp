// The grid, sphere and tube primitives: counts, vertex order, first corners, winding (every
// non-degenerate triangle faces outward), clamped segment counts, and the placeholder normal.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "mesh/mesh_math.h"
#include "mesh/mesh_node.h"
#include "mesh_test_support.h"

namespace orvane {
namespace {

using test::apply;

struct Corner {
    std::int32_t position, texCoord;
};

void expectCorners(const MeshNode& mesh, std::initializer_list<Corner> expected) {
    std::size_t c = 0;
    for (const Corner& e : expected) {
        ASSERT_LT(c, mesh.corners.size());
        EXPECT_EQ(mesh.corners[c].positionIndex, e.position) << "corner " << c;
        EXPECT_EQ(mesh.corners[c].texCoordIndex, e.texCoord) << "corner " << c;
        ++c;
    }
}

// After a primitive: one zero normal, every normalIndex 0, every index inside its array.
void expectFinished(const MeshNode& mesh) {
    ASSERT_EQ(mesh.normalCount(), 1);
    EXPECT_VEC3_EQ(mesh.normals[0], 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(mesh.cornerCount() % 3, 0);
    for (const MeshCorner& c : mesh.corners) {
        EXPECT_EQ(c.normalIndex, 0);
        EXPECT_GE(c.positionIndex, 0);
        EXPECT_LT(c.positionIndex, mesh.positionCount());
        EXPECT_GE(c.texCoordIndex, 0);
        EXPECT_LT(c.texCoordIndex, mesh.texCoordCount());
    }
}

// Every triangle with area faces away from the axis or point `outward` gives for its centroid
// (counter-clockwise seen from outside); returns how many had area.
template <typename Outward>
int expectFacingOutward(const MeshNode& mesh, Outward outward) {
    using namespace meshmath;
    int checked = 0;
    for (std::size_t k = 0; k + 2 < mesh.corners.size(); k += 3) {
        const Vec3 q0 = mesh.positions[static_cast<std::size_t>(mesh.corners[k].positionIndex)];
        const Vec3 q1 = mesh.positions[static_cast<std::size_t>(mesh.corners[k + 1].positionIndex)];
        const Vec3 q2 = mesh.positions[static_cast<std::size_t>(mesh.corners[k + 2].positionIndex)];
        const Vec3 n = cross(q1 - q0, q2 - q0);
        if (dot(n, n) < 1e-12f) continue;
        const Vec3 centroid = (q0 + q1 + q2) * (1.0f / 3.0f);
        EXPECT_GT(dot(n, outward(centroid)), 0.0f) << "triangle " << k / 3;
        ++checked;
    }
    return checked;
}

TEST(MeshPrimitives, OneByOneGridHasItsFourVerticesAndTwoTriangles) {
    MeshNode mesh;
    apply(mesh, MESH_GRID, {{0, 1}, {1, 1}, {3, 64}, {4, 32}});
    ASSERT_EQ(mesh.positionCount(), 4);
    ASSERT_EQ(mesh.texCoordCount(), 4);
    ASSERT_EQ(mesh.cornerCount(), 6);
    EXPECT_VEC3_EQ(mesh.positions[0], -1.0f, -0.5f, 0.0f);
    EXPECT_VEC3_EQ(mesh.positions[1], -1.0f, 0.5f, 0.0f);
    EXPECT_VEC3_EQ(mesh.positions[2], 1.0f, -0.5f, 0.0f);
    EXPECT_VEC3_EQ(mesh.positions[3], 1.0f, 0.5f, 0.0f);
    const float uv[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(mesh.texCoords[k].u, uv[k][0]);
        EXPECT_EQ(mesh.texCoords[k].v, uv[k][1]);
    }
    expectCorners(mesh, {{0, 0}, {2, 2}, {1, 1}, {1, 1}, {2, 2}, {3, 3}});
    expectFinished(mesh);
}

TEST(MeshPrimitives, GridCountsIndicesAndWinding) {
    MeshNode mesh;
    apply(mesh, MESH_GRID, {{0, 3}, {1, 2}, {3, 96}, {4, 64}});  // 3 x 2 cells, 3 x 2 units
    EXPECT_EQ(mesh.positionCount(), 12);
    EXPECT_EQ(mesh.texCoordCount(), 12);
    EXPECT_EQ(mesh.cornerCount(), 36);
    // Vertex (i, j) is i * (ny + 1) + j: (2, 1) is 7 at (2 - 1.5, 1 - 1).
    EXPECT_VEC3_EQ(mesh.positions[7], 0.5f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(mesh.texCoords[7].u, 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(mesh.texCoords[7].v, 0.5f);
    // The second quad is cell (0, 1): a = 1, b = 4, c0 = 2, d = 5.
    expectCorners(mesh,
                  {{0, 0}, {3, 3}, {1, 1}, {1, 1}, {3, 3}, {4, 4}, {1, 1}, {4, 4}, {2, 2}, {2, 2}, {4, 4}, {5, 5}});
    EXPECT_EQ(expectFacingOutward(mesh, [](Vec3) { return Vec3{0, 0, 1}; }), 12);
    expectFinished(mesh);
}

TEST(MeshPrimitives, SegmentCountsBelowTheMinimumAreRaisedToIt) {
    struct Case {
        std::uint8_t type;
        float p0, p1;
        std::int32_t positions, texCoords, corners;
    };
    const Case cases[] = {
        {MESH_GRID, 0, -5, 4, 4, 6},            // 1 x 1
        {MESH_GRID, 0.99f, 2.9f, 6, 6, 12},     // truncated: 1 x 2
        {MESH_GRID, NAN, 1, 4, 4, 6},           // NaN truncates to INT32_MIN, raised to 1
        {MESH_SPHERE, 1, 2, 14, 25, 54},        // 3 x 3
        {MESH_SPHERE, -100, 3.5f, 14, 25, 54},  // 3 x 3
        {MESH_TUBE, 0, 0, 2, 4, 6},             // 1 x 1
        {MESH_TUBE, -3, 2, 3, 6, 12},           // 1 x 2
    };
    for (const Case& c : cases) {
        MeshNode mesh;
        apply(mesh, c.type, {{0, c.p0}, {1, c.p1}, {3, 32}, {4, 32}, {6, 32}});
        EXPECT_EQ(mesh.positionCount(), c.positions) << int{c.type} << " " << c.p0 << " " << c.p1;
        EXPECT_EQ(mesh.texCoordCount(), c.texCoords) << int{c.type} << " " << c.p0 << " " << c.p1;
        EXPECT_EQ(mesh.cornerCount(), c.corners) << int{c.type} << " " << c.p0 << " " << c.p1;
        expectFinished(mesh);
    }
}

TEST(MeshPrimitives, ThreeByThreeSphereHasPolesLastAndStartsWithTheSouthFan) {
    MeshNode mesh;
    apply(mesh, MESH_SPHERE, {{0, 3}, {1, 3}, {3, 64}});  // radius 2
    ASSERT_EQ(mesh.positionCount(), 14);
    ASSERT_EQ(mesh.texCoordCount(), 25);
    ASSERT_EQ(mesh.cornerCount(), 54);
    EXPECT_VEC3_EQ(mesh.positions[12], 0.0f, 2.0f, 0.0f);   // north
    EXPECT_VEC3_EQ(mesh.positions[13], 0.0f, -2.0f, 0.0f);  // south
    expectCorners(mesh, {{13, 0}, {0, 5}, {13, 1}, {0, 5}, {1, 6}, {13, 1}});
    // The last quad (j = 2, i = 2) wraps its positions to i2 = 0 and ends at the north pole:
    // A = 4 + 2, B = 4 + 0, C = D = 12; texture coordinates do not wrap.
    const std::size_t last = 48;
    const Corner lastQuad[6] = {{6, 12}, {12, 17}, {4, 13}, {12, 17}, {12, 18}, {4, 13}};
    for (std::size_t e = 0; e < 6; ++e) {
        EXPECT_EQ(mesh.corners[last + e].positionIndex, lastQuad[e].position) << e;
        EXPECT_EQ(mesh.corners[last + e].texCoordIndex, lastQuad[e].texCoord) << e;
    }
    // Texture coordinate (i, j) is j * 5 + i = (i / 3, j / 3).
    EXPECT_FLOAT_EQ(mesh.texCoords[17].u, 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(mesh.texCoords[17].v, 1.0f);
    EXPECT_FLOAT_EQ(mesh.texCoords[24].u, 4.0f / 3.0f);
    EXPECT_FLOAT_EQ(mesh.texCoords[24].v, 4.0f / 3.0f);
    expectFinished(mesh);
}

TEST(MeshPrimitives, SphereRingsLieOnTheSphereAndFaceOutward) {
    MeshNode mesh;
    apply(mesh, MESH_SPHERE, {{0, 16}, {1, 16}, {3, 1000}});
    const float r = 31.25f;
    ASSERT_EQ(mesh.positionCount(), 274);
    EXPECT_EQ(mesh.texCoordCount(), 324);
    EXPECT_EQ(mesh.cornerCount(), 1536);
    for (const Vec3& p : mesh.positions) EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z), r, 1e-3f);
    // Ring j = 1 (positions 0..16) at latitude -pi/2 + pi/16; its point i = 4 at a quarter turn.
    const float phi = -1.5707963f + 3.14159265f / 16.0f;
    EXPECT_VEC3_NEAR(mesh.positions[4], 0.0f, r * std::sin(phi), r * std::cos(phi), 2e-4f);
    EXPECT_VEC3_NEAR(mesh.positions[16], mesh.positions[0].x, mesh.positions[0].y, mesh.positions[0].z, 1e-3f);
    // 2 x 16 fan triangles collapse onto a pole; the other 480 have area.
    EXPECT_EQ(expectFacingOutward(mesh, [](Vec3 c) { return c; }), 480);
    expectFinished(mesh);
}

TEST(MeshPrimitives, TubeStoresEachStepOneSlotFurther) {
    MeshNode mesh;
    apply(mesh, MESH_TUBE, {{0, 4}, {1, 1}, {3, 32}, {6, 64}});
    ASSERT_EQ(mesh.positionCount(), 8);
    ASSERT_EQ(mesh.texCoordCount(), 10);
    ASSERT_EQ(mesh.cornerCount(), 24);
    EXPECT_VEC3_EQ(mesh.positions[1], 0.0f, -1.0f, 1.0f);  // step 0 in slot 1
    // Slot 0 holds step 3: 0.75 * 6.28 = 4.71 radians, sine and cosine in double precision.
    const double alpha = 0.75f * 6.28f;
    EXPECT_VEC3_EQ(mesh.positions[0], static_cast<float>(std::sin(alpha)), -1.0f, static_cast<float>(std::cos(alpha)));
    EXPECT_VEC3_EQ(mesh.positions[5], 0.0f, 1.0f, 1.0f);  // ring 1, step 0
    // Quad 0 (i = 0, i2 = 1): (P0, T0), (P1, T1), (P'0, T'0), (P'0, T'0), (P1, T1), (P'1, T'1).
    expectCorners(mesh, {{0, 0}, {1, 1}, {4, 5}, {4, 5}, {1, 1}, {5, 6}});
    // Quad 3 closes the seam: i = 3, i2 = 0, texture columns 3 and 4.
    const Corner seam[6] = {{3, 3}, {0, 4}, {7, 8}, {7, 8}, {0, 4}, {4, 9}};
    for (std::size_t e = 0; e < 6; ++e) {
        EXPECT_EQ(mesh.corners[18 + e].positionIndex, seam[e].position) << e;
        EXPECT_EQ(mesh.corners[18 + e].texCoordIndex, seam[e].texCoord) << e;
    }
    EXPECT_FLOAT_EQ(mesh.texCoords[9].u, 1.0f);
    EXPECT_FLOAT_EQ(mesh.texCoords[9].v, 1.0f);
    EXPECT_EQ(expectFacingOutward(mesh, [](Vec3 c) { return Vec3{c.x, 0.0f, c.z}; }), 8);
    expectFinished(mesh);
}

TEST(MeshPrimitives, APrimitiveReplacesEverythingTheMeshHeld) {
    MeshNode mesh;
    apply(mesh, MESH_SPHERE, {{0, 8}, {1, 8}, {3, 32}});
    apply(mesh, MESH_NORMALS, {{0, 1}});
    ASSERT_GT(mesh.normalCount(), 1);
    apply(mesh, MESH_GRID, {{0, 1}, {1, 1}, {3, 64}, {4, 32}});
    EXPECT_EQ(mesh.positionCount(), 4);
    EXPECT_EQ(mesh.texCoordCount(), 4);
    EXPECT_EQ(mesh.cornerCount(), 6);
    EXPECT_VEC3_EQ(mesh.positions[0], -1.0f, -0.5f, 0.0f);
    expectFinished(mesh);
}

TEST(MeshPrimitives, CountsPastThirtyTwoBitsLeaveTheMeshAsItWas) {
    MeshNode mesh;
    apply(mesh, MESH_GRID, {{0, 1}, {1, 1}, {3, 64}, {4, 32}});
    apply(mesh, MESH_GRID, {{0, 70000}, {1, 70000}});  // 4.9e9 positions
    EXPECT_EQ(mesh.positionCount(), 4);
    apply(mesh, MESH_SPHERE, {{0, 3e9f}, {1, 3}});  // INT32_MIN after truncation, raised to 3
    EXPECT_EQ(mesh.positionCount(), 14);
    apply(mesh, MESH_TUBE, {{0, 2147483520.0f}, {1, 1}});  // 6 na nl past INT32_MAX
    EXPECT_EQ(mesh.positionCount(), 14);
}

}  // namespace
}  // namespace orvane
