// orvane-tool import, run in-process on hand-written models (tests/tool/fixtures): an OBJ with a
// texture seam, a glTF quad moved by its node, an STL without texture coordinates. Checks the
// joining of vertices, the winding, node transforms, the texture-coordinate origin, the options,
// the vertex limit (refused, not cut), that the output reads back through MESH_FILE, and that
// bad input writes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "mesh/mesh_file_support.h"
#include "mesh/mesh_node.h"
#include "mesh/mesh_ops.h"
#include "orvane_tool/cli/tool_command.h"
#include "scene/asset_pack.h"
#include "texture/pack_test_support.h"
#include "tool/tool_run_support.h"

namespace orvane::tool {
namespace {

namespace fs = std::filesystem;
using test::readBytes;
using test::Result;
using test::run;

const fs::path kFixtures = fs::path(__FILE__).parent_path() / "fixtures";

// A mesh file decoded by the test itself from the byte layout.
using Vertex = std::tuple<float, float, float, float, float>;  // x y z u v
struct Decoded {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
};

std::uint32_t le(const std::vector<std::byte>& b, std::size_t at, int n) {
    std::uint32_t value = 0;
    for (int i = 0; i < n; ++i) value |= static_cast<std::uint32_t>(b[at + static_cast<std::size_t>(i)]) << (8 * i);
    return value;
}

Decoded decode(const std::vector<std::byte>& b) {
    Decoded d;
    EXPECT_GE(b.size(), 8u);
    if (b.size() < 8) return d;
    const std::uint32_t v = le(b, 0, 4), c = le(b, 4, 4);
    EXPECT_EQ(b.size(), 8u + 20u * v + 2u * c) << "file length";
    if (b.size() != 8u + 20u * v + 2u * c) return d;
    auto f = [&](std::size_t at) { return std::bit_cast<float>(le(b, at, 4)); };
    for (std::uint32_t i = 0; i < v; ++i) {
        const std::size_t at = 8 + 20 * i;
        d.vertices.emplace_back(f(at), f(at + 4), f(at + 8), f(at + 12), f(at + 16));
    }
    for (std::uint32_t j = 0; j < c; ++j) d.indices.push_back(le(b, 8 + 20 * v + 2 * j, 2));
    return d;
}

std::vector<Vertex> sorted(std::vector<Vertex> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// The normal (not normalised) of triangle k by its counter-clockwise corners.
std::array<float, 3> normalOf(const Decoded& d, std::size_t k) {
    const auto& [ax, ay, az, au, av] = d.vertices[d.indices[3 * k]];
    const auto& [bx, by, bz, bu, bv] = d.vertices[d.indices[3 * k + 1]];
    const auto& [cx, cy, cz, cu, cv] = d.vertices[d.indices[3 * k + 2]];
    const float ux = bx - ax, uy = by - ay, uz = bz - az, vx = cx - ax, vy = cy - ay, vz = cz - az;
    return {uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
}

class ImportTool : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(::testing::TempDir()) / "orvane_import_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
        setAssetPack({});
    }
    std::string path(std::string_view name) const { return (dir_ / name).string(); }

    // Imports a fixture with the options; the decoded output.
    Decoded import(const std::string& fixture, std::vector<std::string> options = {}) {
        std::vector<std::string> args = {"import", (kFixtures / fixture).string(), "-o", path("out.msh")};
        args.insert(args.end(), options.begin(), options.end());
        const Result r = run(args);
        EXPECT_EQ(r.code, 0) << r.err;
        return decode(readBytes(path("out.msh")));
    }

    fs::path dir_;
};

TEST_F(ImportTool, ObjVerticesJoinWhereBothPositionAndTexCoordAgree) {
    const Decoded d = import("two_squares.obj");
    // Quad one's four corners; quad two adds (1,0,0) with its own u = 0.5 (the seam), (2,0,0)
    // and (2,1,0), and reuses (1,1,0) with (1,1).
    EXPECT_EQ(sorted(d.vertices), sorted({{0, 0, 0, 0, 0},
                                          {1, 0, 0, 1, 0},
                                          {1, 1, 0, 1, 1},
                                          {0, 1, 0, 0, 1},
                                          {1, 0, 0, 0.5f, 0},
                                          {2, 0, 0, 1, 0},
                                          {2, 1, 0, 1, 1}}));
    ASSERT_EQ(d.indices.size(), 12u);
    float area = 0.0f;
    for (std::size_t k = 0; k < 4; ++k) {
        const auto n = normalOf(d, k);
        EXPECT_EQ(n[0], 0.0f);
        EXPECT_EQ(n[1], 0.0f);
        EXPECT_GT(n[2], 0.0f) << "triangle " << k << " must face +z, as the faces do";
        area += n[2] / 2.0f;
    }
    EXPECT_EQ(area, 2.0f);
}

TEST_F(ImportTool, GltfNodeTransformAppliesAndTexCoordsCountFromTheBottom) {
    // The quad's texture coordinates count v from the image's top, as glTF does: its top-left
    // (0, 0) is the bottom-left's (0, 1) in the mesh file, whose v = 0 is texture row 0 (bottom).
    const std::vector<std::byte> expected = test::meshFileBytes(
        {{10, 0, 0, 0, 0}, {11, 0, 0, 1, 0}, {11, 1, 0, 1, 1}, {10, 1, 0, 0, 1}}, {0, 1, 2, 0, 2, 3});
    const Decoded plain = import("quad_moved.gltf");
    EXPECT_EQ(readBytes(path("out.msh")), expected);

    // --flip-v gives the stored v's back; the indices are untouched.
    const Decoded flipped = import("quad_moved.gltf", {"--flip-v"});
    ASSERT_EQ(flipped.vertices.size(), 4u);
    EXPECT_EQ(flipped.vertices[0], Vertex(10, 0, 0, 0, 1));
    EXPECT_EQ(flipped.vertices[2], Vertex(11, 1, 0, 1, 0));
    EXPECT_EQ(flipped.indices, plain.indices);

    // The file, packed, is what MESH_FILE reads.
    std::vector<std::byte> pack;
    test::appendEntry(pack, "quad.msh", expected);
    setAssetPack(pack);
    MeshNode mesh;
    Operation op;
    op.word = OP_ENABLED | MESH_FILE;
    op.name = "quad.msh";
    applyMeshFile(mesh, op);
    ASSERT_EQ(mesh.positionCount(), 4);
    ASSERT_EQ(mesh.cornerCount(), 6);
    EXPECT_EQ(mesh.positions[2].x, 11.0f);
    EXPECT_EQ(mesh.texCoords[3].v, 1.0f);
    EXPECT_EQ(mesh.corners[5].positionIndex, 3);
}

TEST_F(ImportTool, StlWithoutTexCoordsCentredAndScaledKeepsItsWinding) {
    const Decoded d = import("tetrahedron.stl", {"--center", "--scale", "0.5"});
    // Corners (0,0,0), (2,0,0), (0,4,0), (0,0,6): the box's middle (1,2,3) moves to the origin,
    // then everything halves. Twelve facet corners, four vertices; no texture coordinates: (0,0).
    EXPECT_EQ(
        sorted(d.vertices),
        sorted({{-0.5f, -1, -1.5f, 0, 0}, {0.5f, -1, -1.5f, 0, 0}, {-0.5f, 1, -1.5f, 0, 0}, {-0.5f, -1, 1.5f, 0, 0}}));
    ASSERT_EQ(d.indices.size(), 12u);
    // Every face still points away from the inside (the centroid).
    const float centroid[3] = {-0.25f, -0.5f, -0.75f};
    for (std::size_t k = 0; k < 4; ++k) {
        const auto n = normalOf(d, k);
        const auto& [x, y, z, u, v] = d.vertices[d.indices[3 * k]];
        EXPECT_GT(n[0] * (x - centroid[0]) + n[1] * (y - centroid[1]) + n[2] * (z - centroid[2]), 0.0f)
            << "triangle " << k;
    }
}

// A binary STL of `triangles` triangles whose corners are all distinct positions, plus, when
// `shared` is set, one more triangle that reuses two of them and adds one new corner.
void writeDistinctStl(const std::string& path, std::uint32_t triangles, bool shared) {
    std::vector<std::byte> bytes(80, std::byte{0});
    test::appendLe(bytes, triangles + (shared ? 1 : 0), 4);
    auto facet = [&](std::array<std::array<float, 3>, 3> corners) {
        for (int i = 0; i < 3; ++i) test::appendLe(bytes, 0, 4);  // normal, unused
        for (const auto& c : corners)
            for (const float f : c) test::appendLe(bytes, std::bit_cast<std::uint32_t>(f), 4);
        test::appendLe(bytes, 0, 2);
    };
    for (std::uint32_t t = 0; t < triangles; ++t) {
        const auto x = static_cast<float>(3 * t);
        facet({{{x, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}}});
    }
    if (shared) facet({{{0, 0, 0}, {1, 0, 0}, {0, 5, 0}}});
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST_F(ImportTool, VertexLimitIsRefusedNotCut) {
    // 21,845 separate triangles make 65,535 vertices; one more sharing two of them makes 65,536.
    writeDistinctStl(path("limit.stl"), 21845, true);
    Result r = run({"import", path("limit.stl"), "-o", path("limit.msh")});
    ASSERT_EQ(r.code, 0) << r.err;
    const Decoded d = decode(readBytes(path("limit.msh")));
    EXPECT_EQ(d.vertices.size(), 65536u);
    ASSERT_EQ(d.indices.size(), 3u * 21846u);
    EXPECT_EQ(d.indices.back(), 65535u);

    // 21,846 separate triangles: 65,538 vertices.
    writeDistinctStl(path("over.stl"), 21846, false);
    r = run({"import", path("over.stl"), "-o", path("over.msh")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err.find(path("over.stl") + ": has 65538 vertices"), 0u) << r.err;
    EXPECT_NE(r.err.find("at most 65536"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(path("over.msh")));
}

TEST_F(ImportTool, BadInputAndUsageWriteNothing) {
    const std::string out = path("out.msh");
    std::ofstream(out) << "earlier";
    std::ofstream(path("notes.obj")) << "this is not a model\n";
    std::ofstream(path("points.obj")) << "v 0 0 0\nv 1 0 0\nv 0 1 0\np 1 2 3\n";
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string errStart;
    };
    const Case cases[] = {
        {{"import", path("missing.obj"), "-o", out}, 1, path("missing.obj") + ": "},
        {{"import", path("notes.obj"), "-o", out}, 1, path("notes.obj") + ": "},
        {{"import", path("points.obj"), "-o", out}, 1, path("points.obj") + ": "},
        {{"import", (kFixtures / "two_squares.obj").string()}, 2, "orvane-tool import: -o OUT.msh is required"},
        {{"import", (kFixtures / "two_squares.obj").string(), "-o", out, "--scale", "0"},
         2,
         "orvane-tool import: --scale needs a positive number"},
        {{"import", (kFixtures / "two_squares.obj").string(), "-o", out, "--scale=2x"},
         2,
         "orvane-tool import: --scale needs a positive number"},
        {{"import", (kFixtures / "two_squares.obj").string(), "-o", out, "--flip"},
         2,
         "orvane-tool import: unknown option --flip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1] + (c.args.size() > 4 ? " " + c.args.back() : ""));
        const Result r = run(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.err.find(c.errStart), 0u) << r.err;
        EXPECT_EQ(readBytes(out).size(), 7u) << "the earlier output must stay";
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"notes.obj", "out.msh", "points.obj"})) << "no temporary files left";

    const Result help = run({"import", "--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.out.find("usage: orvane-tool import MODEL -o OUT.msh"), 0u);
}

}  // namespace
}  // namespace orvane::tool
