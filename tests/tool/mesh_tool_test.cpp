// orvane-tool mesh, run in-process: the JSON arrays and GPU-ready vertices of meshes built as
// the demo builds them (flat normals, displacement by an earlier texture, a mesh file from a
// pack, 3D text skipped), the OBJ form, and refused arguments with no output file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "mesh/mesh_file_format.h"
#include "orvane_tool/cli/tool_command.h"
#include "tool/tool_run_support.h"

namespace orvane::tool {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::Result;
using test::run;

// Texture 0 has blue 100 everywhere. Mesh 0: the 2 x 1 unit grid with flat normals. Mesh 1:
// the same grid with smooth normals, displaced by texture 0 (1 unit per corner) and moved by
// its transform (which leaves the arrays alone). Mesh 2: a 3 x 3 sphere and a 3D text.
// Mesh 3: the pack's mesh file.
constexpr std::string_view SCENE =
    "texture start=0 end=1 { build { TEX_FILL blue=100 } }\n"
    "mesh start=0 end=1 { build { MESH_GRID columns=1 rows=1 width=64 height=32 MESH_NORMALS } }\n"
    "mesh start=0 end=1 {\n"
    "  anim { MESH_TRANSFORM x=320 }\n"
    "  build {\n"
    "    MESH_GRID columns=1 rows=1 width=64 height=32\n"
    "    MESH_NORMALS smoothing=1\n"
    "    MESH_DISPLACE texture=0 amount=1000\n"
    "  }\n"
    "}\n"
    "mesh start=0 end=1 { build { MESH_SPHERE around=3 pole_to_pole=3 radius=32 MESH_TEXT depth=3 \"ab\" } }\n"
    "mesh start=0 end=1 { build { MESH_FILE \"tri.msh\" } }\n";

// Fixture for the mesh tests. Each test gets a fresh temporary directory holding SCENE compiled to
// scene.bin, so meshes 0 to 3 can be requested by index.
class MeshToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites the six X's in place, which is why the pattern is a mutable string
        // passed through data().
        std::string pattern = (fs::path(::testing::TempDir()) / "orvane_mesh_tool_XXXXXX").string();
        // A null return means no directory was made, and the ASSERT ends the test before anything
        // is written elsewhere.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // The temporary stream is flushed and closed at the end of this statement, before compile
        // reads the file.
        std::ofstream(dir_ / "scene.txt") << SCENE;
        // Every test reads scene.bin, so a failed compile stops the test here with the tool's
        // error text.
        const Result compiled = run({"compile", path("scene.txt"), "-o", path("scene.bin")});
        ASSERT_EQ(compiled.code, 0) << compiled.err;
    }
    void TearDown() override {
        // The error_code overload makes removal failures quiet instead of throwing during
        // teardown.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Joins a bare name onto dir_; every input and output of the tests lives there.
    std::string path(std::string_view name) const { return (dir_ / name).string(); }

    // The output of `mesh scene.bin INDEX -o NAME` (and the extra arguments).
    std::string meshOutput(const std::string& index, const std::string& name, std::vector<std::string> extra = {}) {
        // The index stays text so it is passed to the tool unchanged. Extra arguments such as
        // --pack go after -o.
        std::vector<std::string> args = {"mesh", path("scene.bin"), index, "-o", path(name)};
        args.insert(args.end(), extra.begin(), extra.end());
        const Result r = run(args);
        // EXPECT, not ASSERT, because the ASSERT macros cannot be used in a function that returns
        // a value.
        EXPECT_EQ(r.code, 0) << r.err;
        return readFile(dir_ / name);
    }

    // Set in SetUp from the name mkdtemp chose and removed whole in TearDown.
    fs::path dir_;
};

TEST_F(MeshToolTest, JsonHoldsTheArraysAndTheGpuReadyVertices) {
    // The 64 x 32 grid comes out spanning x from -1 to 1 and y from -0.5 to 0.5.
    const std::string json = meshOutput("0", "grid.json");
    // Each corner row reads as position, normal and texture-coordinate indices. The middle column
    // is the triangle's normal, as the OBJ test's faces show.
    EXPECT_NE(json.find("\"positions\": [\n"
                        "    [-1, -0.5, 0],\n"
                        "    [-1, 0.5, 0],\n"
                        "    [1, -0.5, 0],\n"
                        "    [1, 0.5, 0]\n"
                        "  ],\n"
                        "  \"texCoords\": [\n"
                        "    [0, 0],\n"
                        "    [0, 1],\n"
                        "    [1, 0],\n"
                        "    [1, 1]\n"
                        "  ],\n"
                        "  \"normals\": [\n"
                        "    [0, 0, 1],\n"
                        "    [0, 0, 1]\n"
                        "  ],\n"
                        "  \"corners\": [\n"
                        "    [0, 0, 0],\n"
                        "    [2, 0, 2],\n"
                        "    [1, 0, 1],\n"
                        "    [1, 1, 1],\n"
                        "    [2, 1, 2],\n"
                        "    [3, 1, 3]\n"
                        "  ],\n"),
              std::string::npos)
        << json;
    // Vertices are expanded per corner, so the second one is position 2, [1, -0.5, 0], from the
    // corner [2, 0, 2].
    EXPECT_NE(json.find("\"vertices\": [\n"
                        "    {\"position\": [-1, -0.5, 0], \"normal\": [0, 0, 1], \"tangent\": [1, 0, 0], "
                        "\"binormal\": [0, 1, 0], \"texCoord\": [0, 0]},\n"
                        "    {\"position\": [1, -0.5, 0], "),
              std::string::npos)
        << json;
    EXPECT_EQ(json.front(), '{');
    // The file must end by closing the vertices array and then the object, so vertices are the
    // last member.
    EXPECT_EQ(json.substr(json.size() - 6), "  ]\n}\n");
}

TEST_F(MeshToolTest, BuildsTexturesFirstAndAppliesTheMeshOpsInBuildOrder) {
    // Corners use positions 0, 2, 1 and 1, 2, 3. Positions 1 and 2 are therefore displaced twice
    // and reach z = 2, while positions 0 and 3 reach z = 1.
    const std::string json = meshOutput("1", "displaced.json");
    // Smooth normals (0, 0, 1); each corner moves its position by 1: inner positions twice.
    EXPECT_NE(json.find("\"positions\": [\n"
                        "    [-1, -0.5, 1],\n"
                        "    [-1, 0.5, 2],\n"
                        "    [1, -0.5, 2],\n"
                        "    [1, 0.5, 1]\n"
                        "  ],"),
              std::string::npos)
        << json;

    const std::string sphere = meshOutput("2", "sphere.json");  // its MESH_TEXT is skipped
    // Only the first corners are pinned. With the text skipped, the corners hold only the sphere's
    // entries.
    EXPECT_NE(sphere.find("\"corners\": [\n    [13, 0, 0],\n    [0, 0, 5],\n    [13, 0, 1],\n"), std::string::npos)
        << sphere;
}

TEST_F(MeshToolTest, ReadsMeshFilesFromThePackGiven) {
    // The first three numbers of each vertex are its position, as the expected [0, 3, 0.5] for the
    // third vertex shows.
    const std::vector<MeshFileVertex> vertices = {{0, 0, 0, 0, 0}, {2, 0, 0, 1, 0}, {0, 3, 0.5f, 0, 1}};
    const std::vector<std::uint16_t> indices = {0, 1, 2};
    const std::vector<std::byte> file = writeMeshFile(vertices, indices);
    // The name tri.msh matches the scene's MESH_FILE, so the packed entry is the one mesh 3 loads.
    std::ofstream(dir_ / "tri.msh", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    const Result packed = run({"pack", path("tri.msh"), "-o", path("assets.pak")});
    ASSERT_EQ(packed.code, 0) << packed.err;

    const std::string json = meshOutput("3", "file.json", {"--pack", path("assets.pak")});
    EXPECT_NE(json.find("\"positions\": [\n    [0, 0, 0],\n    [2, 0, 0],\n    [0, 3, 0.5]\n  ],"), std::string::npos)
        << json;
    // Without --pack the command still exits 0 (meshOutput checks this), and the mesh stays empty.
    const std::string withoutPack = meshOutput("3", "nofile.json");  // no pack: the mesh stays empty
    EXPECT_NE(withoutPack.find("\"positions\": [],"), std::string::npos) << withoutPack;
}

TEST_F(MeshToolTest, ObjHasPositionsTextureCoordinatesNormalsAndOneBasedFaces) {
    // Indices are one-based and ordered position/texture/normal. The corner [2, 0, 2] becomes
    // 3/3/1.
    EXPECT_EQ(meshOutput("0", "grid.obj"),
              "# orvane mesh: 4 positions, 4 texture coordinates, 2 normals, 2 triangles\n"
              "v -1 -0.5 0\nv -1 0.5 0\nv 1 -0.5 0\nv 1 0.5 0\n"
              "vt 0 0\nvt 0 1\nvt 1 0\nvt 1 1\n"
              "vn 0 0 1\nvn 0 0 1\n"
              "f 1/1/1 3/3/1 2/2/1\n"
              "f 2/2/2 3/3/2 4/4/2\n");
}

TEST_F(MeshToolTest, RefusesBadArgumentsAndWritesNothing) {
    // Usage errors exit with 2. Failures found at run time, such as a missing file or an index
    // past the last mesh, exit with 1.
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string_view message;
    };
    const Case cases[] = {
        {{"mesh", path("scene.bin"), "4", "-o", path("out.json")}, 1, "there is no mesh 4 (the scene has 4 mesh"},
        {{"mesh", path("scene.bin"), "-1", "-o", path("out.json")}, 2, "is not a mesh position"},
        {{"mesh", path("scene.bin"), "0", "-o", path("out.txt")}, 2, "must end in .json or .obj"},
        {{"mesh", path("scene.bin"), "0"}, 2, "-o OUT.json or -o OUT.obj is required"},
        {{"mesh", path("missing.bin"), "0", "-o", path("out.json")}, 1, "missing.bin"},
        {{"mesh", path("scene.bin"), "0", "--pack", path("none.pak"), "-o", path("out.json")}, 1, "none.pak"},
    };
    // Both outputs are checked after every case, so a case that wrote a file fails at that case.
    for (const Case& c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(dir_ / "out.json"));
        EXPECT_FALSE(fs::exists(dir_ / "out.txt"));
    }
    // Help exits 0 and prints on standard output, unlike the errors, which go to standard error.
    const Result help = run({"mesh", "--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("usage: orvane-tool mesh SCENE "), std::string::npos);
}

}  // namespace
}  // namespace orvane::tool
