// Inputs made to break the tool: every command that reads a scene script or a pack refuses a
// broken one the same way (the byte offset, exit code 1, no output), before any rendering.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "orvane_tool/files/file_io.h"
#include "orvane_tool/files/pack_file.h"
#include "orvane_tool/import/model_import.h"
#include "orvane_tool/scene/scene_limits.h"
#include "scene_text/scene_text.h"
#include "synth/schedule.h"
#include "synth/song.h"
#include "synth/song_limits.h"
#include "tool/tool_run_support.h"

namespace orvane::tool {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::Result;
using test::run;
using test::writeFile;

// The hand-written scene sits beside this test; it is compiled for the good binary and checked
// against the limits below.
const fs::path kHandScene = fs::path(__FILE__).parent_path() / "hand_scene.txt";
const fs::path kRepoRoot = fs::path(__FILE__).parent_path().parent_path().parent_path();

using HostileInput = test::ScratchDirTest;

TEST_F(HostileInput, EveryCommandRefusesABrokenScriptOrPackTheSameWay) {
    ASSERT_EQ(run({"compile", kHandScene.string(), "-o", path("good.bin")}).code, 0);
    const std::string good = readFile(path("good.bin"));
    std::vector<std::byte> pack;
    // One entry named "a" holding the single byte "d". The span of length 1 leaves out the
    // literal's zero byte.
    appendPackEntry(pack, "a", std::as_bytes(std::span("d", 1)));
    // The pack is "a", its zero byte, a 4-byte size and "d": 7 bytes, so an appended entry starts
    // at byte 7, the offset both pack messages name.
    const std::string goodPack(reinterpret_cast<const char*>(pack.data()), pack.size());
    writeFile(path("good.pak"), goodPack);

    struct Case {
        std::string script, pack;  // file contents
        std::string blamed;        // the file the message names
        std::string message;       // after "FILE: "
    };
    // The last case gives entry "b" a size of 9 (bytes 09 00 00 00), but only "xyz" follows it.
    const Case cases[] = {
        {"junk junk junk", "", "scene.bin", "byte 1: truncated: texture record 0 starts here"},
        {good.substr(0, 300), "", "scene.bin", "byte 291: truncated: texture record 2 starts here"},
        {good, goodPack + "b", "bad.pak", "byte 7: entry 1's name runs to the end of the file without its zero byte"},
        {good, goodPack + std::string("b\0\x09\0\0\0xyz", 9), "bad.pak",
         "byte 7: entry 1 ('b') holds 9 bytes but only 3 follow its size field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        writeFile(path("scene.bin"), c.script);
        writeFile(path("bad.pak"), c.pack);
        std::vector<std::string> packArgs;
        // The good cases run with no --pack at all. with() puts the pack arguments right after the
        // command and the script path.
        if (!c.pack.empty()) packArgs = {"--pack", path("bad.pak")};
        auto with = [&](std::vector<std::string> args) {
            args.insert(args.begin() + 2, packArgs.begin(), packArgs.end());
            return args;
        };
        const Result results[] = {
            run(with({"texture", path("scene.bin"), "0", "-o", path("out.png")})),
            run(with({"render", path("scene.bin"), "--time", "0", "-o", path("out.png")})),
            run(with({"capture", path("scene.bin"), "--check"})),
            run(with({"capture", path("scene.bin"), "-o", path("out.mp4")})),
        };
        for (const Result& r : results) {
            EXPECT_EQ(r.code, 1);
            // rfind with position 0 is a starts-with test, so text after the message is allowed.
            EXPECT_EQ(r.err.rfind(path(c.blamed) + ": " + c.message, 0), 0u) << r.err;
            EXPECT_TRUE(r.out.empty());
        }
        // No output file exists for any command, so the refusal comes before anything is written.
        EXPECT_FALSE(fs::exists(path("out.png")));
        EXPECT_FALSE(fs::exists(path("out.mp4")));
    }
}

TEST_F(HostileInput, BadNumbersAndOutputNamesAreUsageErrorsBeforeAnythingIsBuilt) {
    // Each of these arguments must give exit code 2 and the usage line of the named command. The
    // hash interval is refused as 1e30, nan and 0.5, and so are output names with an unaccepted
    // extension or none at all.
    const std::vector<std::string> cases[] = {
        {"capture", "--check", "--hash-every", "1e30"}, {"capture", "--check", "--hash-every", "nan"},
        {"capture", "--check", "--hash-every", "0.5"},  {"capture", "-o", "out.avi"},
        {"render", "--time", "1", "-o", "out.jpg"},     {"render", "--time", "1", "-o", "png"},
    };
    for (const std::vector<std::string>& args : cases) {
        SCOPED_TRACE(args.back());
        const Result r = run(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find("usage: orvane-tool " + args[0]), std::string::npos) << r.err;
    }
}

// A TGA that TEX_IMAGE cannot read (or a mesh file MESH_FILE cannot) leaves its texture or mesh
// as it was without a word from the demo; list, texture and mesh say so.
TEST_F(HostileInput, BrokenImagesAndMeshFilesInAPackAreNamed) {
    // Only the low bytes of width and height are set, which is enough below 256. tga(2, 4, 4, 32,
    // 8) declares 4 x 4 x 4 = 64 pixel bytes but carries 8.
    auto tga = [](int type, int width, int height, int depth, std::size_t pixelBytes) {
        std::string bytes(18, '\0');
        bytes[2] = static_cast<char>(type);
        bytes[12] = static_cast<char>(width);
        bytes[14] = static_cast<char>(height);
        bytes[16] = static_cast<char>(depth);
        return bytes + std::string(pixelBytes, '\x7f');
    };
    const std::pair<std::string, std::string> entries[] = {
        {"good.tga", tga(2, 2, 2, 32, 16)},
        {"deep.tga", tga(2, 2, 2, 24, 12)},
        {"short.tga", tga(2, 4, 4, 32, 8)},
        {"rle.tga", tga(10, 2, 2, 32, 16)},
        {"tiny.tga", "TRUEV"},
        {"bad.msh", std::string("\x64\0\0\0\0\0\0\0", 8)},  // 100 vertices, none there
        {"notes.txt", "anything"},
    };
    std::vector<std::byte> pack;
    for (const auto& [name, bytes] : entries) appendPackEntry(pack, name, std::as_bytes(std::span(bytes)));
    writeFile(path("p.pak"), std::string_view(reinterpret_cast<const char*>(pack.data()), pack.size()));
    const Result list = run({"list", path("p.pak")});
    EXPECT_EQ(list.code, 0);
    // Each listed size is the entry's byte count, e.g. 18 + 16 = 34 for good.tga. Entries are
    // numbered from 0, and good.tga and notes.txt get no warning.
    EXPECT_EQ(list.out, "good.tga 34\ndeep.tga 30\nshort.tga 26\nrle.tga 34\ntiny.tga 5\nbad.msh 8\nnotes.txt 8\n");
    const std::string warning = path("p.pak") + ": warning: entry ";
    EXPECT_EQ(list.err,
              warning + "1 ('deep.tga') has 24 bits per pixel; TEX_IMAGE reads 32-bit images only\n" + warning +
                  "2 ('short.tga') holds 8 bytes of pixels, but its header says 4 x 4 (64 bytes)\n" + warning +
                  "3 ('rle.tga') is TGA image type 10 (compressed or colour-mapped); TEX_IMAGE "
                  "reads its bytes as uncompressed pixels\n" +
                  warning + "4 ('tiny.tga') is 5 bytes, too short for a TGA header (18 bytes)\n" + warning +
                  "5 ('bad.msh') is no whole mesh file: its vertex and index counts run past its end\n");

    // Only the 24-bit file and the absent name are warned about; good.tga imports silently and the
    // command still exits 0.
    writeFile(path("scene.txt"),
              "texture { build {\n TEX_IMAGE \"good.tga\"\n TEX_IMAGE \"deep.tga\"\n"
              " TEX_IMAGE \"missing.tga\"\n} }\n");
    const Result texture = run({"texture", path("scene.txt"), "--pack", path("p.pak"), "0", "-o", path("t.png")});
    EXPECT_EQ(texture.code, 0) << texture.err;
    const std::string textureWarning = path("scene.txt") + ": warning: texture 0 TEX_IMAGE ";
    EXPECT_EQ(texture.err, textureWarning + "'deep.tga': has 24 bits per pixel; TEX_IMAGE reads 32-bit images only\n" +
                               textureWarning + "'missing.tga': the pack holds no entry of that name\n");

    // No --pack is given here, so the warning is about the missing pack rather than the broken
    // mesh file.
    writeFile(path("mesh.txt"), "mesh { build { MESH_FILE \"bad.msh\" } }\n");
    const Result mesh = run({"mesh", path("mesh.txt"), "0", "-o", path("m.json")});
    EXPECT_EQ(mesh.code, 0) << mesh.err;
    EXPECT_EQ(mesh.err,
              path("mesh.txt") + ": warning: mesh 0 MESH_FILE 'bad.msh': no pack is given (--pack PACK.pak)\n");
}

// ---- runaway counts ------------------------------------------------------------------------

TEST_F(HostileInput, RunawayCountsAreRefusedWithTheLineAndTheLimit) {
    // Every body puts the runaway operation on its third line, which is why each message carries
    // the ":3:" prefix.
    struct Case {
        std::string body;  // scene text; the runaway operation on line 3
        std::string message;
    };
    const Case cases[] = {
        {"texture {\n build {\n  TEX_DOTS count=268435440\n }\n}\n",
         "TEX_DOTS count=268435440 is over the limit of 262144 (x8 dots per operation)"},
        {"mesh {\n build { MESH_SPHERE around=8 pole_to_pole=8\n  MESH_GRID columns=4000 rows=4000\n }\n}\n",
         "MESH_GRID columns=4000 is over the limit of 512 (segments)"},
        {"mesh {\n anim {\n  MESH_COPIES count=2e9\n }\n}\n",
         "MESH_COPIES count=2e+09 is over the limit of 1024 (copies drawn per frame)"},
        {"camera {\n anim {\n  CAM_GLOW animated spread=1 count=4\n key 0 count=4\n key 9 count=1e9\n }\n}\n",
         "CAM_GLOW count=1e+09 is over the limit of 256 (full-screen copies per frame)"},
        {"particles {\n anim { PART_EMITTER\n  PART_SHAPE count=1e9 }\n}\n",
         "PART_SHAPE count=1e+09 is over the limit of 100000 (particles)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        writeFile(path("scene.txt"), c.body);
        const Result render = run({"render", path("scene.txt"), "--time", "0", "-o", path("out.png")});
        EXPECT_EQ(render.code, 1);
        // Counts are printed in their own format, so count=2e9 reads back as 2e+09.
        EXPECT_EQ(render.err, path("scene.txt") + ":3: " + c.message + "; --no-limits builds it anyway\n");
        EXPECT_FALSE(fs::exists(path("out.png")));
    }

    // A binary script names the record and the operation; --no-limits builds it.
    writeFile(path("scene.txt"),
              "mesh { build { MESH_SPHERE } }\nmesh { build { MESH_SPHERE\n MESH_COPIES count=5000 } }\n");
    ASSERT_EQ(run({"compile", path("scene.txt"), "-o", path("scene.bin")}).code, 0);
    const Result secondRecord = run({"capture", path("scene.txt"), "--check"});
    EXPECT_EQ(secondRecord.err.rfind(path("scene.txt") + ":3: MESH_COPIES count=5000", 0), 0u) << secondRecord.err;
    const Result refused = run({"mesh", path("scene.bin"), "1", "-o", path("out.obj")});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err, path("scene.bin") +
                               ": mesh 1, build operation 1: MESH_COPIES count=5000 is over the limit of 1024 (copies "
                               "drawn per frame); --no-limits builds it anyway\n");
    EXPECT_FALSE(fs::exists(path("out.obj")));
    const Result built = run({"mesh", path("scene.bin"), "1", "--no-limits", "-o", path("out.obj")});
    EXPECT_EQ(built.code, 0) << built.err;
    // --no-limits is not a compile option, so it is a usage error, exit 2.
    EXPECT_EQ(run({"compile", path("scene.txt"), "--no-limits", "-o", path("x.bin")}).code, 2);  // not compile's
}

TEST_F(HostileInput, TheDemoAndTheTestScenesAreWithinTheLimits) {
    // The demo scene, the hand scene and every file in tests/scenes are checked.
    std::vector<fs::path> scenes{kRepoRoot / "content" / "scene.txt", kHandScene};
    for (const auto& entry : fs::directory_iterator(kRepoRoot / "tests" / "scenes")) scenes.push_back(entry.path());
    for (const fs::path& scene : scenes) {
        SCOPED_TRACE(scene.string());
        const std::string text = readFile(scene);
        const scenetext::CompileResult compiled = scenetext::compileSceneFile(scene.string());  // with its includes
        ASSERT_TRUE(compiled.ok) << compiled.error.message;
        const auto breach = findLimitBreach(compiled.document);
        // The streamed message is only built when the check fails, so *breach is read only when a
        // breach exists.
        EXPECT_FALSE(breach) << describeBreach(scene.string(), text, *breach);
    }
    const std::string theme = readFile(kRepoRoot / "content" / "music" / "orvane_theme.song");
    const auto song = synth::parseSong(theme);
    ASSERT_TRUE(std::holds_alternative<synth::Song>(song));
    const synth::Song& parsed = std::get<synth::Song>(song);
    // The theme is scheduled at 44100 Hz and checked at that rate; breach->message is read only on
    // failure.
    const auto breach = synth::findSongLimitBreach(parsed, synth::scheduleSong(parsed, 44100), 44100);
    EXPECT_FALSE(breach) << breach->message;
}

TEST_F(HostileInput, RunawaySongsAreRefusedWithTheLineAndTheLimit) {
    std::string lanes;
    // 65 lanes each start a C4 on step 1, one past the chord limit of 64.
    for (int i = 0; i < 65; ++i) lanes += "  C4 .\n";
    // 60 lanes of a whole-bar note, unison 16: the 33rd note's voices go over.
    std::string held;
    for (int i = 0; i < 60; ++i) held += "  C4:16\n";
    struct Case {
        std::string song;
        std::string message;
    };
    const std::string head = "song tempo=120 tail=0\ninstrument i { unison=16 release=0.01 }\n";
    const Case cases[] = {
        {head + "pattern pad {\n" + held + "}\nsection s {\n\n i pad }\n",
         ":67: 528 voices sound at once at 0.00 s, over the limit of 512"},
        {head + "pattern wide {\n" + lanes + "}\nsection s { i wide }\n",
         ":3: pattern 'wide' starts more than 64 notes on step 1 (the chord limit)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        writeFile(path("song.txt"), c.song);
        const Result r = run({"synth", path("song.txt"), "-o", path("out.ogg")});
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err.rfind(path("song.txt") + c.message, 0), 0u) << r.err;
        EXPECT_NE(r.err.find("; --no-limits renders it anyway\n"), std::string::npos);
        EXPECT_FALSE(fs::exists(path("out.ogg")));
    }
    // song.txt still holds the last case, the 65-note chord, so --no-limits must render it with
    // exit 0.
    const Result forced = run({"synth", path("song.txt"), "-o", path("out.ogg"), "--no-limits"});  // the chord
    EXPECT_EQ(forced.code, 0) << forced.err;
}

// ---- model import --------------------------------------------------------------------------

TEST_F(HostileInput, ImportDropsNonFiniteTrianglesAndSaysSo) {
    const std::string good = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    // Vertices 4 and 5 are infinite and NaN, so only face 4 5 6 is dropped. Faces 1 2 3 and 1 2 6
    // keep vertices 1, 2, 3 and 6: four in all.
    writeFile(path("mixed.obj"), good + "v inf 0 0\nv nan 1 0\nv 2 2 2\nf 1 2 3\nf 4 5 6\nf 1 2 6\n");
    const Result mixed = run({"import", path("mixed.obj"), "-o", path("mixed.msh")});
    EXPECT_EQ(mixed.code, 0) << mixed.err;
    EXPECT_EQ(mixed.err, path("mixed.obj") + ": left out 1 triangles with a non-finite (infinite or NaN) coordinate\n");
    const std::string mesh = readFile(path("mixed.msh"));
    ASSERT_GE(mesh.size(), 8u);
    EXPECT_EQ(static_cast<unsigned char>(mesh[0]), 4u);  // vertex count: 3 + (2, 2, 2)

    // The only triangle uses the infinite vertex; with nothing left the import fails with exit 1
    // and writes no file.
    writeFile(path("bad.obj"), "v inf 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    const Result bad = run({"import", path("bad.obj"), "-o", path("bad.msh")});
    EXPECT_EQ(bad.code, 1);
    EXPECT_EQ(bad.err,
              path("bad.obj") + ": every triangle of the model has a non-finite (infinite or NaN) coordinate\n");
    EXPECT_FALSE(fs::exists(path("bad.msh")));
}

TEST_F(HostileInput, AModelThatCrashesOrHangsTheLibraryIsOneMessage) {
    // A glTF whose JSON nests 200,000 arrays deep overflows the library's stack; a PLY header
    // that never ends sends it into an endless loop.
    writeFile(path("deep.gltf"), std::string(200000, '[') + std::string(200000, ']'));
    // The header never reaches its end line.
    writeFile(path("header.ply"), "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\n");
    ImportOptions options;
    // One second of processor time is the budget, and the expected message repeats it as "1 s".
    options.cpuSeconds = 1;
    const std::pair<std::string, std::string> cases[] = {
        {"deep.gltf", "the model library failed ("},  // how it crashed depends on the build
        {"header.ply", "the model library failed (it used up its 1 s of processor time)"},
    };
    for (const auto& [name, message] : cases) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_FALSE(importModel(path(name), options, error));
        EXPECT_EQ(error.rfind(message, 0), 0u) << error;
    }
    // Through the tool with its default options, the deep glTF still ends in exit 1, one message
    // and no mesh file.
    const Result viaTool = run({"import", path("deep.gltf"), "-o", path("deep.msh")});
    EXPECT_EQ(viaTool.code, 1);
    EXPECT_EQ(viaTool.err.rfind(path("deep.gltf") + ": the model library failed (", 0), 0u) << viaTool.err;
    EXPECT_FALSE(fs::exists(path("deep.msh")));
}

}  // namespace
}  // namespace orvane::tool
