// orvane-tool import against models made to hurt: references to files outside the model's
// folder, coordinates the options would make infinite, headers that promise more than the file
// holds, more triangles than a mesh file should carry, and paths that are no regular file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "orvane_tool/import/model_checks.h"
#include "orvane_tool/import/model_import.h"
#include "tool/tool_run_support.h"

namespace orvane::tool {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::Result;
using test::run;
using test::writeFile;

class ImportHostile : public test::ScratchDirTest {
protected:
    // A glTF holding one triangle whose 36 position bytes come from the buffer `uri`.
    void writeGltf(const std::string& name, const std::string& uri) {
        writeFile(path(name), R"({"asset":{"version":"2.0"},"buffers":[{"uri":")" + uri +
                                  R"(","byteLength":36}],"bufferViews":[{"buffer":0,"byteLength":36}],)"
                                  R"("accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3",)"
                                  R"("min":[0,0,0],"max":[1,1,0]}],"meshes":[{"primitives":[{"attributes":)"
                                  R"({"POSITION":0}}]}],"nodes":[{"mesh":0}],"scenes":[{"nodes":[0]}],"scene":0})");
    }
    // The positions (0,0,0), (1,0,0), (0,1,0) as 36 bytes.
    static std::string triangleBytes() {
        std::string bytes;
        for (const float f : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f}) {
            const auto word = std::bit_cast<std::uint32_t>(f);
            for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(word >> (8 * i)));
        }
        return bytes;
    }
};

// A glTF buffer named /etc/passwd was read into the mesh. Only files inside the model's own
// folder may be read: no absolute path, no URI scheme, no way out by '..' or a symbolic link.
TEST_F(ImportHostile, ReferencesOutsideTheModelsFolderAreRefused) {
    fs::create_directories(path("model/sub"));
    writeFile(path("secret.bin"), triangleBytes());  // outside the model's folder
    writeFile(path("model/sub/inside.bin"), triangleBytes());
    fs::create_symlink("../secret.bin", path("model/link.bin"));
    struct Case {
        std::string uri;
        std::string why;  // empty: imported
    };
    const Case cases[] = {
        {"/etc/passwd", "is an absolute path"},
        {"../secret.bin", "leads out of the model's folder with '..'"},
        {"sub/../../secret.bin", "leads out of the model's folder with '..'"},
        {"file:///etc/passwd", "is a URI (only data: URIs are read)"},
        {"link.bin", "leads out of the model's folder through a symbolic link"},
        {"sub/inside.bin", ""},
        {"sub/../sub/inside.bin", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        writeGltf("model/m.gltf", c.uri);
        fs::remove(path("out.msh"));
        const Result r = run({"import", path("model/m.gltf"), "-o", path("out.msh")});
        if (c.why.empty()) {
            EXPECT_EQ(r.code, 0) << r.err;
            std::string records;  // x, y, z from the buffer, then u = v = 0
            for (int v = 0; v < 3; ++v) records += triangleBytes().substr(12 * v, 12) + std::string(8, '\0');
            EXPECT_EQ(readFile(path("out.msh")).substr(8, 60), records);
            continue;
        }
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, path("model/m.gltf") + ": refers to '" + c.uri + "', which " + c.why +
                             "; a model may read files only inside its own folder\n");
        EXPECT_FALSE(fs::exists(path("out.msh")));
    }
    // An OBJ's material library is a reference too.
    writeFile(path("model/m.obj"), "mtllib ../secret.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    writeFile(path("secret.mtl"), "newmtl x\n");
    const Result obj = run({"import", path("model/m.obj"), "-o", path("out.msh")});
    EXPECT_EQ(obj.code, 1);
    EXPECT_NE(obj.err.find("refers to '../secret.mtl', which leads out"), std::string::npos) << obj.err;
}

// --center worked out (lo + hi) / 2 in floats, which overflowed; --scale made coordinates
// infinite. Both are worked out in double precision; what still does not fit is refused.
TEST_F(ImportHostile, CentreAndScaleNeverWriteInfinities) {
    struct Case {
        std::string obj;
        std::vector<std::string> options;
        std::string error;  // empty: imported, every coordinate finite
    };
    const std::string triangle = "f 1 2 3\n";
    const Case cases[] = {
        {"v 3e38 0 0\nv 3.2e38 1 0\nv 3.1e38 0 1\n", {"--center"}, ""},
        {"v -3.4e38 0 0\nv 3.4e38 1 0\nv 0 0 1\n", {"--center"}, ""},
        {"v 1e38 0 0\nv 1 1 0\nv 0 0 1\n", {"--scale", "10"}, "--scale puts 1 vertex past the largest float"},
        {"v -3e38 0 0\nv 3e38 1 0\nv 0 0 1\n", {"--center", "--scale", "2"}, "--scale puts 2 vertices past"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.obj);
        writeFile(path("big.obj"), c.obj + triangle);
        fs::remove(path("big.msh"));
        std::vector<std::string> args{"import", path("big.obj"), "-o", path("big.msh")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const Result r = run(args);
        if (!c.error.empty()) {
            EXPECT_EQ(r.code, 1);
            EXPECT_EQ(r.err.rfind(path("big.obj") + ": " + c.error, 0), 0u) << r.err;
            EXPECT_FALSE(fs::exists(path("big.msh")));
            continue;
        }
        ASSERT_EQ(r.code, 0) << r.err;
        const std::string mesh = readFile(path("big.msh"));
        ASSERT_EQ(mesh.size(), 8u + 3 * 20 + 3 * 2);
        float lo = INFINITY, hi = -INFINITY;
        for (int v = 0; v < 3; ++v)
            for (int k = 0; k < 5; ++k) {
                float f = 0;
                std::memcpy(&f, mesh.data() + 8 + 20 * v + 4 * k, 4);
                EXPECT_TRUE(std::isfinite(f)) << "vertex " << v << " value " << k;
                if (k == 0) lo = std::min(lo, f), hi = std::max(hi, f);
            }
        EXPECT_EQ(lo, -hi) << "x is centred";
    }
}

// A 300-byte PLY declaring ten million faces kept the library busy for minutes and gave ten
// million triangles. A header that promises more than the file holds is refused before the
// library reads it, and more triangles than IMPORT_MAX_TRIANGLES are refused after.
TEST_F(ImportHostile, ModelsLargerThanTheirDataOrTheLimitAreRefused) {
    const std::string header =
        "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
        "property float z\nelement face ";
    const std::string faceList = "\nproperty list uchar int vertex_indices\nend_header\n0 0 0\n1 0 0\n0 1 0\n";
    const std::string binaryHeader =
        "ply\nformat binary_little_endian 1.0\nelement vertex 3\nproperty float x\n"
        "property float y\nproperty float z\nelement face 10000000\n"
        "property list uchar int vertex_indices\nend_header\n";
    std::string manyFaces = header + std::to_string(IMPORT_MAX_TRIANGLES + 1) + faceList;
    for (std::size_t i = 0; i <= IMPORT_MAX_TRIANGLES; ++i) manyFaces += "3 0 1 2\n";
    struct Case {
        std::string name, bytes, error;
    };
    const Case cases[] = {
        {"ascii.ply", header + "10000000" + faceList + "3 0 1 2\n",
         "the PLY header declares 3 vertex, 10000000 face elements, at least 10000009 values, but the file holds "
         "only 13 values"},
        {"binary.ply", binaryHeader + std::string(36, '\0') + "\3" + std::string(12, '\0'),
         "the PLY header declares 3 vertex, 10000000 face elements, at least 10000036 bytes, but the file holds "
         "only 49 bytes"},
        {"many.ply", manyFaces, "has 262145 triangles; import takes at most 262144. Simplify the model or split it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path(c.name), c.bytes);
        ImportOptions options;
        options.cpuSeconds = 20;  // the old way took minutes
        std::string error;
        EXPECT_FALSE(importModel(path(c.name), options, error));
        EXPECT_EQ(error, c.error);
    }
    writeFile(path("one.ply"), header + "1" + faceList + "3 0 1 2\n");  // as declared: imported
    std::string error;
    const auto one = importModel(path("one.ply"), {}, error);
    ASSERT_TRUE(one) << error;
    EXPECT_EQ(one->indices.size(), 3u);
}

// `import m.obj` on a FIFO hung for good: the child blocked in open(), where its processor
// limit never fires. What is not a regular file is refused before the library starts, and a
// referenced file that is no regular file is refused too. Run through the real executable
// under `timeout`, so that a hang fails the test instead of stopping it.
TEST_F(ImportHostile, WhatIsNoRegularFileIsRefusedAtOnce) {
    ASSERT_EQ(mkfifo(path("m.obj").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(path("buffer.bin").c_str(), 0600), 0);
    writeGltf("fifo.gltf", "buffer.bin");
    struct Case {
        std::string model, message;
    };
    const Case cases[] = {
        {path("m.obj"), path("m.obj") + ": is not a regular file (a FIFO, device or socket); import reads model files"},
        {path("fifo.gltf"), path("fifo.gltf") + ": refers to 'buffer.bin', which is not a regular file; a model may "
                                                "read files only inside its own folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        const int status = std::system(("timeout 60 '" ORVANE_TOOL_PATH "' import '" + c.model + "' -o '" +
                                        path("out.msh") + "' 2>'" + path("err.txt") + "'")
                                           .c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
        EXPECT_EQ(readFile(path("err.txt")), c.message + "\n");
        EXPECT_FALSE(fs::exists(path("out.msh")));
    }
}

}  // namespace
}  // namespace orvane::tool
