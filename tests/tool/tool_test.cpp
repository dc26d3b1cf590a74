// orvane-tool, run in-process through runTool: usage and exit codes, compile errors with no
// output file, the compile/decompile round trip on the hand-written scene, refusal of truncated
// and over-long scripts with the byte offset, info's counts and eval's values. One test runs
// the real executable to prove main passes arguments and the exit code through.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "orvane_tool/commands/tool_commands.h"
#include "tool/tool_run_support.h"

namespace orvane::tool {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::Result;
using test::run;
using test::writeFile;

// Three parents up from tests/tool/tool_test.cpp is the repository root. This relies on __FILE__
// expanding to a path that reaches the source file.
const fs::path kRepoRoot = fs::path(__FILE__).parent_path().parent_path().parent_path();
const fs::path kStarterScene = kRepoRoot / "tests" / "tool" / "hand_scene.txt";
// The scene compiles to exactly this many bytes; the truncation and trailing-byte tests rely on
// that length.
constexpr std::size_t kStarterBytes = 1034;  // 6 block counts, 6 nodes, 14 operations, 4 keys

// A fresh directory per test, removed with everything in it.
class ToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the XXXXXX in place, so it gets the string's writable buffer.
        std::string pattern = (fs::path(::testing::TempDir()) / "orvane_tool_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        // The error_code overload keeps a failed cleanup from throwing in TearDown.
        fs::remove_all(dir_, ignored);
    }

    std::string path(std::string_view name) const { return (dir_ / name).string(); }

    // Listings are sorted because directory iteration order is unspecified.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The starter scene compiled into the test directory; its bytes.
    std::string compileStarter(const std::string& output) {
        // EXPECT rather than ASSERT, because this helper returns the compiled bytes.
        const Result r = run({"compile", kStarterScene.string(), "-o", output});
        EXPECT_EQ(r.code, 0) << r.err;
        return readFile(output);
    }

    fs::path dir_;
};

// ---- usage --------------------------------------------------------------------------------

TEST_F(ToolTest, HelpForTheToolAndEachCommandPrintsUsageAndExitsZero) {
    // Both spellings are tried at the top level and after each command. The top-level usage must
    // list each command indented by two spaces and followed by a space.
    for (const std::string flag : {"--help", "-h"}) {
        const Result top = run({flag});
        EXPECT_EQ(top.code, 0);
        EXPECT_EQ(top.out.rfind("usage: orvane-tool COMMAND", 0), 0u) << top.out;
        for (const ToolCommand& command : toolCommands()) {
            SCOPED_TRACE(std::string(command.name) + " " + flag);
            EXPECT_NE(top.out.find("  " + std::string(command.name) + " "), std::string::npos);
            const Result r = run({std::string(command.name), flag});
            EXPECT_EQ(r.code, 0);
            EXPECT_EQ(r.out.rfind("usage: orvane-tool " + std::string(command.name), 0), 0u) << r.out;
            EXPECT_TRUE(r.err.empty()) << r.err;
        }
    }
    std::vector<std::string_view> names;
    for (const ToolCommand& command : toolCommands()) names.push_back(command.name);
    // These four commands must be registered whatever else the command table holds.
    for (const std::string_view scene : {"compile", "decompile", "info", "eval"})
        EXPECT_NE(std::find(names.begin(), names.end(), scene), names.end()) << scene;
}

TEST_F(ToolTest, BadUsageExitsTwoWithTheReason) {
    const std::string text = kStarterScene.string();
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{}, "usage: orvane-tool"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
        {{"compile", text}, "-o SCENE.bin is required"},
        {{"compile", text, "-o"}, "-o needs a value"},
        {{"compile", text, "-o", "a", "-o", "b"}, "-o given twice"},
        {{"compile", text, "other.txt", "-o", "a"}, "wrong number of arguments"},
        {{"compile", "--verbose", text, "-o", "a"}, "unknown option --verbose"},
        {{"decompile"}, "wrong number of arguments"},
        {{"info", "a.bin", "b.bin"}, "wrong number of arguments"},
        {{"eval", "a.bin", "clock", "anim", "0"}, "wrong number of arguments"},
    };
    // Every bad command line exits 2 with the reason on standard error and nothing on standard
    // output.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const Result r = run(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
    // None of the attempts created a file, not even the ones that name an output.
    EXPECT_TRUE(entries().empty());
}

// ---- compile ------------------------------------------------------------------------------

TEST_F(ToolTest, CompileErrorPrintsFileLineColumnAndWritesNothing) {
    const std::string input = path("bad.txt");
    writeFile(input, "texture {\n  build {\n    TEX_FILL red=abc\n  }\n}\n");
    const std::string output = path("out.bin");

    const Result r = run({"compile", input, "-o", output});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err.rfind(input + ":3:18: 'abc' ", 0), 0u) << r.err;
    // The only newline is the last character, so the error is exactly one line.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    EXPECT_TRUE(r.out.empty());
    EXPECT_EQ(entries(), std::vector<std::string>{"bad.txt"});  // no output, no temporary left

    // A failed compile must also leave an existing output file untouched.
    writeFile(output, "previous contents");
    EXPECT_EQ(run({"compile", input, "-o", output}).code, 1);
    EXPECT_EQ(readFile(output), "previous contents");
    EXPECT_EQ(entries(), (std::vector<std::string>{"bad.txt", "out.bin"}));
}

TEST_F(ToolTest, CompileOfAMissingOrUnwritableFileExitsOneNamingIt) {
    const std::string missing = path("missing.txt");
    const Result noInput = run({"compile", missing, "-o", path("out.bin")});
    EXPECT_EQ(noInput.code, 1);
    EXPECT_EQ(noInput.err.rfind(missing + ": ", 0), 0u) << noInput.err;

    // The directory does not exist, so writing the output must fail after a successful compile.
    const std::string unwritable = path("no/such/dir/out.bin");
    const Result noOutput = run({"compile", kStarterScene.string(), "-o", unwritable});
    EXPECT_EQ(noOutput.code, 1);
    // The starter scene's warnings come first; the failure is the last line.
    EXPECT_NE(noOutput.err.find("\n" + unwritable + ": cannot write"), std::string::npos) << noOutput.err;
    EXPECT_TRUE(entries().empty());
}

TEST_F(ToolTest, StarterSceneCompilesDecompilesAndCompilesToTheSameBytes) {
    const std::string first = compileStarter(path("first.bin"));
    EXPECT_EQ(first.size(), kStarterBytes);
    // Written through a temporary file, yet with the mode a plain create would give it.
    const mode_t mask = umask(0);
    umask(mask);
    // A plain create gives 0666 with the umask bits removed; with a umask of 022 that is 0644.
    EXPECT_EQ(static_cast<mode_t>(fs::status(path("first.bin")).permissions()), 0666 & ~mask);

    const Result toFile = run({"decompile", path("first.bin"), "-o", path("again.txt")});
    ASSERT_EQ(toFile.code, 0) << toFile.err;
    EXPECT_TRUE(toFile.out.empty());
    const Result toStdout = run({"decompile", path("first.bin")});
    ASSERT_EQ(toStdout.code, 0) << toStdout.err;
    EXPECT_EQ(toStdout.out, readFile(path("again.txt")));

    const Result recompile = run({"compile", path("again.txt"), "-o", path("second.bin")});
    ASSERT_EQ(recompile.code, 0) << recompile.err;
    EXPECT_EQ(readFile(path("second.bin")), first);
}

// ---- malformed scripts --------------------------------------------------------------------

TEST_F(ToolTest, TruncatedScriptsAreRefusedWithTheOffsetWhereTheyBreak) {
    const std::string full = compileStarter(path("full.bin"));
    ASSERT_EQ(full.size(), kStarterBytes);
    // Cut length -> the offset of the count or record the cut falls in. Records of the
    // starter scene: textures at 1, 119, 291; mesh count 463, mesh 464; light count 795;
    // camera count 796, camera 797; clock count 915, clock 916; particles count 1033.
    const std::pair<std::size_t, std::size_t> cuts[] = {
        {0, 0}, {1, 1}, {118, 1}, {300, 291}, {464, 464}, {795, 795}, {797, 797}, {1000, 916}, {1033, 1033},
    };
    const std::string cut = path("cut.bin");
    // Each cut is checked with three commands, and each must report the same offset.
    for (const auto& [length, offset] : cuts) {
        SCOPED_TRACE("cut at " + std::to_string(length));
        writeFile(cut, std::string_view(full).substr(0, length));
        // The reported offset is where the record or count that the cut falls in begins, not the
        // cut length. For example, a cut at 300 lands in the texture that starts at 291.
        const std::string where = cut + ": byte " + std::to_string(offset) + ": truncated";
        const Result results[] = {
            run({"decompile", cut, "-o", path("cut.txt")}),
            run({"info", cut}),
            run({"eval", cut, "clock", "anim", "0", "1"}),
        };
        for (const Result& r : results) {
            EXPECT_EQ(r.code, 1);
            EXPECT_EQ(r.err.rfind(where, 0), 0u) << r.err;
            EXPECT_TRUE(r.out.empty()) << r.out;
        }
        EXPECT_FALSE(fs::exists(path("cut.txt")));
    }
}

TEST_F(ToolTest, TrailingBytesAreRefusedByDecompileAndCountedByInfo) {
    const std::string script = path("long.bin");
    // Three extra bytes make the file 1034 + 3 = 1037 bytes long.
    writeFile(script, compileStarter(path("full.bin")) + "xyz");

    const Result decompile = run({"decompile", script});
    EXPECT_EQ(decompile.code, 1);
    EXPECT_EQ(decompile.err.rfind(script + ": byte 1034: 3 bytes follow", 0), 0u) << decompile.err;
    EXPECT_TRUE(decompile.out.empty());

    const Result info = run({"info", script});
    EXPECT_EQ(info.code, 0) << info.err;
    // info accepts the trailing bytes and reports how many of the file's bytes the scene used.
    EXPECT_NE(info.out.find("\nbytes consumed 1034 of 1037\n"), std::string::npos) << info.out;
}

TEST_F(ToolTest, DecompileRefusesANameFieldWithoutItsZeroByte) {
    // One texture whose one anim operation has a 512-byte name field with no zero in it.
    std::string script(1, '\1');
    // One texture record: one byte for the count, eight bytes of start and end, one byte for the
    // anim count, so the name starts at 1 + 8 + 1 = 10.
    script += std::string(8, '\0') + '\1';  // start, end, anim count 1; the name starts at 10
    // 512 non-zero bytes fill the whole name field, leaving no zero byte to end it.
    script += std::string(512, 'n');
    script += std::string(4 + 48 + 1, '\0');  // word, params, no keys
    script += std::string(1 + 5, '\0');       // no build ops; the five other blocks are empty
    writeFile(path("long_name.bin"), script);

    const Result r = run({"decompile", path("long_name.bin")});
    EXPECT_EQ(r.code, 1);
    // The error points at byte 10, where the name field starts.
    EXPECT_EQ(r.err.rfind(path("long_name.bin") + ": byte 10: ", 0), 0u) << r.err;
    EXPECT_TRUE(r.out.empty());
}

// ---- info ---------------------------------------------------------------------------------

TEST_F(ToolTest, InfoCountsTheStarterScene) {
    compileStarter(path("starter.bin"));
    const Result r = run({"info", path("starter.bin")});
    EXPECT_EQ(r.code, 0) << r.err;
    // The full report is matched line for line, so any change to the output format shows up here.
    EXPECT_EQ(r.out,
              "records texture 3\n"
              "records mesh 1\n"
              "records light 0\n"
              "records camera 1\n"
              "records clock 1\n"
              "records particles 0\n"
              "records total 6\n"
              "operations first lists 5\n"
              "operations second lists 9\n"
              "keys 4\n"
              "longest name 0 bytes\n"
              "bytes consumed 1034 of 1034\n");
}

// The escapes make "a\nb\x01\xff" five bytes long, longer than "abc" and "ab".
TEST_F(ToolTest, InfoCountsEveryClockRecordAndTheLongestName) {
    writeFile(path("scene.txt"),
              "clock { anim { CLOCK_CAMERA \"ab\" key 0 key 1 } }\n"
              "particles { build { PART_TEXTURE \"a\\nb\\x01\\xff\" } }\n"
              "clock { anim { CLOCK_CAMERA } build { op 7 \"abc\" } }\n");
    ASSERT_EQ(run({"compile", path("scene.txt"), "-o", path("scene.bin")}).code, 0);
    const Result r = run({"info", path("scene.bin")});
    EXPECT_EQ(r.code, 0) << r.err;
    // The first lists are the two clock anim lists; the second lists are the particles build list
    // and the build list of the second clock. The keys are the two keys in the first clock.
    for (const char* line :
         {"records clock 2\n", "records particles 1\n", "records total 3\n", "operations first lists 2\n",
          "operations second lists 2\n", "keys 2\n", "longest name 5 bytes\n"}) {
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "in:\n" << r.out;
    }
}

// ---- eval ---------------------------------------------------------------------------------

TEST_F(ToolTest, EvalPrintsTheTwelveParametersAtATime) {
    writeFile(path("clock.txt"),
              "clock start=0 end=100 {\n"
              "  anim {\n"
              "    CLOCK_CAMERA animated camera=2\n"
              "      key 0     step camera=0\n"
              "      key 57.96 step camera=1\n"
              "      key 95.6  step camera=2\n"
              "      key 136   step camera=1\n"
              "  }\n"
              "}\n"
              "clock start=100 end=200 { anim { CLOCK_CAMERA camera=5 p11=-0.25 } }\n");
    ASSERT_EQ(run({"compile", path("clock.txt"), "-o", path("clock.bin")}).code, 0);
    compileStarter(path("starter.bin"));

    // Eleven zeros follow the first value, making the twelve parameters.
    const std::string zeros = " 0 0 0 0 0 0 0 0 0 0 0\n";
    const struct {
        const char* file;
        std::vector<std::string> where;  // NODE LIST INDEX TIME
        std::string values;
    } cases[] = {
        {"clock.bin", {"clock", "anim", "0", "-1"}, "0" + zeros},     // before the first key
        {"clock.bin", {"clock", "anim", "0", "57.96"}, "0" + zeros},  // a step key holds up to the next key
        {"clock.bin", {"clock", "anim", "0", "58"}, "1" + zeros},
        {"clock.bin", {"clock", "anim", "0", "95.6"}, "1" + zeros},
        {"clock.bin", {"clock", "anim", "0", "96"}, "2" + zeros},
        {"clock.bin", {"clock", "anim", "0", "136"}, "2" + zeros},
        {"clock.bin", {"clock", "anim", "0", "140"}, "2" + zeros},                    // after the last key: as stored
        {"clock.bin", {"clock", "anim", "1", "0"}, "5 0 0 0 0 0 0 0 0 0 0 -0.25\n"},  // records merged
        {"starter.bin", {"texture:2", "build", "1", "0"}, "128 128 0 96 0 0 255 220 180 0 0 0\n"},
        {"starter.bin", {"mesh:0", "anim", "1", "0"}, "2 0 0 -1 0 0 0 0 0 0 0 0\n"},
        {"starter.bin", {"mesh:0", "build", "0", "0"}, "32 16 0 64 0 0 0 0 0 0 0 0\n"},
        {"starter.bin", {"mesh:0", "anim", "0", "10"}, "0 0 0 0 56.25 0 1.5625 1.5625 1.5625 0 0 0\n"},
        {"starter.bin", {"camera:0", "anim", "0", "3"}, "0 0 -320 0 0 0 0 0 0 0 0 0\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"eval", path(c.file)};
        args.insert(args.end(), c.where.begin(), c.where.end());
        // The trace shows node, list, index and time, so a failing case can be identified.
        SCOPED_TRACE(args[2] + " " + args[3] + " " + args[4] + " at " + args[5]);
        const Result r = run(args);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, c.values);
    }
}

// Exit code 1 marks a well-formed request that the scene cannot answer; 2 marks an argument that
// cannot be parsed. That includes "clock:0", since clocks take no index.
TEST_F(ToolTest, EvalRefusesMissingNodesAndOperationsAndBadArguments) {
    const std::string script = path("starter.bin");
    compileStarter(script);
    const struct {
        std::vector<std::string> where;
        int code;
        const char* message;
    } cases[] = {
        {{"texture:3", "build", "0", "0"}, 1, "there is no texture:3 (the scene has 3 texture records)"},
        {{"light:0", "anim", "0", "0"}, 1, "there is no light:0"},
        {{"mesh:0", "anim", "2", "0"}, 1, "mesh:0 has no anim operation 2 (its anim list holds 2)"},
        {{"camera:0", "build", "0", "0"}, 1, "camera:0 has no build operation 0"},
        {{"mesh", "anim", "0", "0"}, 2, "NODE 'mesh'"},
        {{"mesh:", "anim", "0", "0"}, 2, "NODE 'mesh:'"},
        {{"mesh:x", "anim", "0", "0"}, 2, "NODE 'mesh:x'"},
        {{"mesh:0x", "anim", "0", "0"}, 2, "NODE 'mesh:0x'"},
        {{"clock:0", "anim", "0", "0"}, 2, "NODE 'clock:0'"},
        {{"sound:0", "anim", "0", "0"}, 2, "NODE 'sound:0'"},
        {{"mesh:0", "first", "0", "0"}, 2, "LIST must be anim or build"},
        {{"mesh:0", "anim", "one", "0"}, 2, "INDEX 'one'"},
        {{"mesh:0", "anim", "0", "soon"}, 2, "TIME 'soon'"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"eval", script};
        args.insert(args.end(), c.where.begin(), c.where.end());
        SCOPED_TRACE(c.message);
        const Result r = run(args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

// ---- the executable -----------------------------------------------------------------------

int exitCodeOf(const std::string& command) {
    // std::system returns a wait status. A command that did not exit normally, for example one
    // ended by a signal, gives -1 here.
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(ToolTest, ExecutablePassesArgumentsAndExitCodeThrough) {
    // Paths are wrapped in single quotes so the shell passes them as single arguments.
    const std::string tool = std::string("'") + ORVANE_TOOL_PATH + "'";
    const std::string output = path("starter.bin");
    EXPECT_EQ(exitCodeOf(tool + " compile '" + kStarterScene.string() + "' -o '" + output + "'"), 0);
    EXPECT_EQ(fs::file_size(output), kStarterBytes);

    writeFile(path("bad.txt"), "mesa { }\n");
    // Standard error is redirected to a file so its first line can be checked after the command
    // runs.
    EXPECT_EQ(exitCodeOf(tool + " compile '" + path("bad.txt") + "' -o '" + path("bad.bin") + "' 2>'" +
                         path("stderr.txt") + "'"),
              1);
    EXPECT_EQ(readFile(path("stderr.txt")).rfind(path("bad.txt") + ":1:1: ", 0), 0u);
    // The failed compile through the real executable also leaves no output file.
    EXPECT_FALSE(fs::exists(path("bad.bin")));
}

}  // namespace
}  // namespace orvane::tool
