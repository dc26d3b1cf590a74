// What the tool does to the files around it when things go wrong: a failed run leaves every
// file that existed before untouched; outputs follow symbolic links, write pipes and devices
// in place and never replace them; long names work; unpack is all or nothing; a failed write
// on standard output is a failure; oversized and endless inputs are refused with their size.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "orvane_tool/files/file_io.h"
#include "orvane_tool/files/output_file.h"
#include "orvane_tool/files/pack_file.h"
#include "tool/tool_run_support.h"

namespace orvane::tool {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::Result;
using test::run;
using test::writeFile;

constexpr const char* SONG = R"(song tempo=120 tail=0.1
instrument beep { wave=square decay=0.1 sustain=0 }
pattern p { C5 . }
section s bars=1 { beep p }
)";

class OutputSafety : public test::ScratchDirTest {
protected:
    std::vector<std::string> entries(const fs::path& where) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(where)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// The real executable through the shell; its wait status.
int shell(const std::string& command) { return std::system(command.c_str()); }
std::string quoted(const std::string& text) { return "'" + text + "'"; }
const std::string kTool = quoted(ORVANE_TOOL_PATH);
const fs::path kHandScene = fs::path(__FILE__).parent_path() / "hand_scene.txt";

TEST_F(OutputSafety, AFailedSynthLeavesEveryEarlierFileAsItWas) {
    writeFile(path("song.txt"), SONG);
    writeFile(path("keep.wav"), "older wav");
    struct Case {
        std::string wav;       // the --wav output, which exists before the run
        std::string expected;  // its bytes after the failed run
    };
    for (const Case& c : {Case{path("keep.wav"), "older wav"}, Case{path("song.txt"), SONG}}) {
        SCOPED_TRACE(c.wav);
        const Result r = run({"synth", path("song.txt"), "-o", path("missing/o.ogg"), "--wav", c.wav});
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("missing/o.ogg: cannot write: "), std::string::npos) << r.err;
        EXPECT_EQ(readFile(c.wav), c.expected);
    }
    EXPECT_EQ(entries(dir_), (std::vector<std::string>{"keep.wav", "song.txt"}));  // no temporary left
}

TEST_F(OutputSafety, ASymbolicLinkIsFollowedAndStays) {
    fs::create_directory(path("real"));
    writeFile(path("real/target.bin"), "old");
    fs::create_symlink("real/target.bin", path("link.bin"));  // relative to the link's directory
    fs::create_symlink("link.bin", path("link2.bin"));        // and a chain of two
    fs::create_symlink("real/new.bin", path("dangling.bin"));
    std::string error;
    for (const std::string name : {"link2.bin", "dangling.bin"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(writeFileAtomically(path(name), std::as_bytes(std::span("new", 3)), error)) << error;
        EXPECT_TRUE(fs::is_symlink(path(name)));
        EXPECT_EQ(readFile(path(name)), "new");
    }
    EXPECT_EQ(readFile(path("real/target.bin")), "new");
    EXPECT_EQ(entries(path("real")), (std::vector<std::string>{"new.bin", "target.bin"}));

    fs::create_symlink("loop.bin", path("loop.bin"));
    EXPECT_FALSE(writeFileAtomically(path("loop.bin"), {}, error));
    EXPECT_EQ(error, "too many levels of symbolic links");
}

TEST_F(OutputSafety, PipesAndDevicesAreWrittenInPlaceNeverReplaced) {
    ASSERT_EQ(mkfifo(path("pipe").c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = readFile(path("pipe")); });
    std::string error;
    const bool written = writeFileAtomically(path("pipe"), std::as_bytes(std::span("through", 7)), error);
    reader.join();
    EXPECT_TRUE(written) << error;
    EXPECT_EQ(received, "through");
    EXPECT_TRUE(fs::is_fifo(path("pipe")));

    // The tool as a user runs it: /dev/null stays the device (a regular file there would be
    // the system's loss when run as root).
    writeFile(path("song.txt"), SONG);
    EXPECT_EQ(run({"synth", path("song.txt"), "-o", "/dev/null"}).code, 0);
    EXPECT_TRUE(fs::is_character_file("/dev/null"));

    fs::create_directory(path("dir"));
    const Result r = run({"synth", path("song.txt"), "-o", path("dir")});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, path("dir") + ": cannot write: is a directory\n");
    EXPECT_EQ(entries(dir_), (std::vector<std::string>{"dir", "pipe", "song.txt"}));
}

TEST_F(OutputSafety, NamesUpToTheFileSystemLimitWork) {
    std::string error;
    for (const std::size_t length : {245u, 250u, 255u}) {
        const std::string name = path(std::string(length - 4, 'n') + ".bin");
        SCOPED_TRACE(length);
        ASSERT_TRUE(writeFileAtomically(name, std::as_bytes(std::span("x", 1)), error)) << error;
        EXPECT_EQ(readFile(name), "x");
    }
}

TEST_F(OutputSafety, UnpackWritesEveryEntryOrNone) {
    std::vector<std::byte> pack;
    const auto bytes = std::as_bytes(std::span("data", 4));
    for (const char* name : {"a.bin", "b.bin", "c.bin"}) appendPackEntry(pack, name, bytes);
    writeFile(path("assets.pak"), std::string_view(reinterpret_cast<const char*>(pack.data()), pack.size()));

    fs::create_directories(path("out/b.bin"));  // the second entry cannot be written
    writeFile(path("out/c.bin"), "older");
    const Result failed = run({"unpack", path("assets.pak"), "-d", path("out")});
    EXPECT_EQ(failed.code, 1);
    EXPECT_EQ(failed.err, path("out/b.bin") + ": cannot write: is a directory\n");
    EXPECT_EQ(entries(path("out")), (std::vector<std::string>{"b.bin", "c.bin"}));
    EXPECT_EQ(readFile(path("out/c.bin")), "older");

    fs::remove(path("out/b.bin"));
    ASSERT_EQ(run({"unpack", path("assets.pak"), "-d", path("out")}).code, 0);
    EXPECT_EQ(entries(path("out")), (std::vector<std::string>{"a.bin", "b.bin", "c.bin"}));
    EXPECT_EQ(readFile(path("out/c.bin")), "data");
}

TEST_F(OutputSafety, AFailedWriteOnStandardOutputExitsOne) {
    std::vector<std::byte> pack;
    const std::vector<std::byte> data(16);
    for (int i = 0; i < 4000; ++i) appendPackEntry(pack, "entry_with_a_long_name_" + std::to_string(i), data);
    writeFile(path("assets.pak"), std::string_view(reinterpret_cast<const char*>(pack.data()), pack.size()));
    ASSERT_EQ(run({"compile", kHandScene.string(), "-o", path("scene.bin")}).code, 0);
    for (const std::string& command : {"list " + quoted(path("assets.pak")), "info " + quoted(path("scene.bin")),
                                       "decompile " + quoted(path("scene.bin"))}) {
        SCOPED_TRACE(command);
        const int status = shell(kTool + " " + command + " >/dev/full 2>" + quoted(path("err.txt")));
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
        EXPECT_EQ(readFile(path("err.txt")).rfind("orvane-tool: cannot write standard output", 0), 0u);
        EXPECT_EQ(shell(kTool + " " + command + " >/dev/null"), 0);
    }
}

TEST_F(OutputSafety, RunningOutOfMemoryIsOneLineAndExitOne) {
#if defined(__SANITIZE_ADDRESS__)  // g++
    GTEST_SKIP() << "the sanitizer's shadow memory does not start under an address-space limit";
#elif defined(__has_feature)  // clang
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the sanitizer's shadow memory does not start under an address-space limit";
#endif
#endif
    // A 4000 x 4000 grid wants about 10 GB; the tool gets 1 GiB of address space.
    writeFile(path("grid.txt"), "mesh { build { MESH_GRID columns=4000 rows=4000 width=32 height=32 } }\n");
    ASSERT_EQ(run({"compile", path("grid.txt"), "-o", path("grid.bin")}).code, 0);
    const int status = shell("ulimit -v 1048576; " + kTool + " mesh " + quoted(path("grid.bin")) +
                             " 0 --no-limits -o " + quoted(path("grid.obj")) + " 2>" + quoted(path("err.txt")));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(readFile(path("err.txt")), "orvane-tool: out of memory\n");
    EXPECT_FALSE(fs::exists(path("grid.obj")));
}

TEST_F(OutputSafety, EndlessAndOversizedInputsAreRefusedWithTheirSize) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::string limit = std::to_string(NON_REGULAR_INPUT_MAX);
    const Case cases[] = {
        {{"info", "/dev/zero"}, "/dev/zero: more than " + limit + " bytes from a pipe or device"},
        {{"list", "/dev/zero"}, "/dev/zero: more than " + limit + " bytes from a pipe or device"},
        {{"compile", "/dev/zero", "-o", path("x.bin")}, "/dev/zero: more than " + limit},
        {{"synth", "/dev/zero", "-o", path("x.ogg")}, "/dev/zero: more than " + std::to_string(SONG_INPUT_MAX)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const Result r = run(c.args);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
    }
    // A sparse file of 2 GiB: refused by its size before a byte is read.
    const int fd = open(path("huge.bin").c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, off_t{2} << 30), 0);
    close(fd);
    const Result huge = run({"info", path("huge.bin")});
    EXPECT_EQ(huge.code, 1);
    EXPECT_EQ(huge.err, path("huge.bin") + ": the file is 2147483648 bytes; the largest accepted is " +
                            std::to_string(SCENE_INPUT_MAX) + " bytes\n");
    EXPECT_EQ(entries(dir_), (std::vector<std::string>{"huge.bin"}));
}

// `-o /dev/stdout | wc -c` gave 0 bytes and "cannot write"; `-o /dev/stdout >> log` replaced
// the log. A path that is the process's own standard output, and "-", is written as the stream.
TEST_F(OutputSafety, StandardOutputByAnyNameIsWrittenAsTheStream) {
    ASSERT_EQ(run({"compile", kHandScene.string(), "-o", path("s.bin")}).code, 0);
    const std::string text = run({"decompile", path("s.bin")}).out;
    ASSERT_FALSE(text.empty());
    const std::string decompile = "cd " + quoted(dir_.string()) + " && " + kTool + " decompile s.bin -o ";
    struct Case {
        std::string command;  // its standard output goes to out.txt, which holds "earlier\n" first
        std::string expected;
    };
    const Case cases[] = {
        {decompile + "/dev/stdout | cat >out.txt", text},
        {decompile + "- | cat >out.txt", text},
        {decompile + "/dev/stdout >>out.txt", "earlier\n" + text},
        {decompile + "/proc/self/fd/1 >>out.txt", "earlier\n" + text},
        {decompile + "out.txt >>out.txt", "earlier\n" + text},  // the file stdout is, by name
        {decompile + "/dev/stdout >out.txt", text},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        writeFile(path("out.txt"), "earlier\n");
        EXPECT_EQ(shell(c.command), 0);
        EXPECT_EQ(readFile(path("out.txt")), c.expected);
    }
    EXPECT_EQ(entries(dir_), (std::vector<std::string>{"out.txt", "s.bin"}));  // no file named "-"

    // A video is not written to a stream.
    const int status = shell(kTool + " capture --to 0.1 --fps 10 --size 16x16 -o - >/dev/null 2>&1");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
}

// `compile work.txt -o work.txt` (or -o an included file), `pack a.tga -o a.tga` and the like
// replaced their own source. An output that is one of the command's inputs, by device and
// inode (so also through a link), is refused and the input left as it was.
TEST_F(OutputSafety, AnOutputThatIsAnInputIsRefused) {
    fs::create_directories(path("parts"));
    fs::create_directories(path("model"));
    fs::create_directories(path("unpacked"));
    const std::string main = "include \"parts/intro.txt\"\n# the main file\n";
    writeFile(path("main.txt"), main);
    writeFile(path("parts/intro.txt"), readFile(kHandScene));
    fs::create_symlink("main.txt", path("link.txt"));
    writeFile(path("a.tga"), "not really an image");
    writeFile(path("song.txt"), SONG);
    ASSERT_EQ(run({"compile", path("main.txt"), "-o", path("s.bin")}).code, 0);
    std::vector<std::byte> pack;
    appendPackEntry(pack, "self.pak", std::as_bytes(std::span("data", 4)));
    writeFile(path("unpacked/self.pak"), std::string_view(reinterpret_cast<const char*>(pack.data()), pack.size()));
    writeFile(path("model/m.bin"), std::string(36, '\0'));
    writeFile(path("model/m.gltf"),
              R"({"asset":{"version":"2.0"},"buffers":[{"uri":"m.bin","byteLength":36}],)"
              R"("bufferViews":[{"buffer":0,"byteLength":36}],"accessors":[{"bufferView":0,"componentType":5126,)"
              R"("count":3,"type":"VEC3","min":[0,0,0],"max":[0,0,0]}],"meshes":[{"primitives":[{"attributes":)"
              R"({"POSITION":0}}]}],"nodes":[{"mesh":0}],"scenes":[{"nodes":[0]}],"scene":0})");
    struct Case {
        std::vector<std::string> args;
        std::string output;  // refused: it is one of the inputs
    };
    const Case cases[] = {
        {{"compile", path("main.txt"), "-o", path("main.txt")}, path("main.txt")},
        {{"compile", path("main.txt"), "-o", path("parts/intro.txt")}, path("parts/intro.txt")},
        {{"compile", path("main.txt"), "-o", path("link.txt")}, path("link.txt")},
        {{"decompile", path("s.bin"), "-o", path("s.bin")}, path("s.bin")},
        {{"pack", path("a.tga"), "-o", path("a.tga")}, path("a.tga")},
        {{"synth", path("song.txt"), "-o", path("song.txt")}, path("song.txt")},
        {{"import", path("model/m.gltf"), "-o", path("model/m.bin")}, path("model/m.bin")},
        {{"unpack", path("unpacked/self.pak"), "-d", path("unpacked")}, path("unpacked/self.pak")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " -> " + c.output);
        const std::string before = readFile(c.output);
        const Result r = run(c.args);
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(c.output + ": cannot write: is an input of this command ("), std::string::npos) << r.err;
        EXPECT_EQ(readFile(c.output), before);
    }
    EXPECT_TRUE(fs::is_symlink(path("link.txt")));
}

// Unpack wrote through a symbolic link in its folder to a file outside it. The link is replaced
// by the entry, as archive tools do; a FIFO there is refused and left.
TEST_F(OutputSafety, UnpackReplacesALinkInItsFolderNeverWritesThroughIt) {
    std::vector<std::byte> pack;
    for (const char* name : {"a.tga", "b.tga", "c.tga"})
        appendPackEntry(pack, name, std::as_bytes(std::span("new", 3)));
    writeFile(path("p.pak"), std::string_view(reinterpret_cast<const char*>(pack.data()), pack.size()));
    fs::create_directories(path("out"));
    fs::create_directories(path("outside"));
    writeFile(path("outside/a.tga"), "secret");
    fs::create_symlink("../outside/a.tga", path("out/a.tga"));  // to a file outside
    fs::create_symlink("../outside/b.tga", path("out/b.tga"));  // dangling, to a name outside
    fs::create_symlink(path("outside"), path("out/c.tga"));     // to a directory outside
    ASSERT_EQ(run({"unpack", path("p.pak"), "-d", path("out")}).code, 0);
    for (const char* name : {"a.tga", "b.tga", "c.tga"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(fs::is_symlink(path(std::string("out/") + name)));
        EXPECT_EQ(readFile(path(std::string("out/") + name)), "new");
    }
    EXPECT_EQ(entries(path("outside")), (std::vector<std::string>{"a.tga"}));
    EXPECT_EQ(readFile(path("outside/a.tga")), "secret");

    fs::remove(path("out/b.tga"));
    ASSERT_EQ(mkfifo(path("out/b.tga").c_str(), 0600), 0);
    const Result fifo = run({"unpack", path("p.pak"), "-d", path("out")});
    EXPECT_EQ(fifo.code, 1);
    EXPECT_EQ(fifo.err, path("out/b.tga") +
                            ": cannot write: is not a regular file (a FIFO, device or socket); it is left as it is\n");
    EXPECT_TRUE(fs::is_fifo(path("out/b.tga")));
}

// Unpack stopped by TERM left entries and thousands of temporaries (the interrupt handling
// tracks 1,024 files). It writes into one staging folder now, which TERM removes whole, and
// keeps one file open at a time however many entries there are.
TEST_F(OutputSafety, UnpackStoppedByTermLeavesNothingAndKeepsFewFilesOpen) {
    const std::vector<std::byte> data(16);
    auto writePack = [&](const std::string& name, int entries) {
        std::vector<std::byte> pack;
        for (int i = 0; i < entries; ++i) appendPackEntry(pack, "entry_" + std::to_string(i), data);
        writeFile(path(name), std::string_view(reinterpret_cast<const char*>(pack.data()), pack.size()));
    };
    writePack("p.pak", 20000);
    writePack("small.pak", 200);

    // 200 entries under a limit of 24 open files.
    EXPECT_EQ(shell("ulimit -n 24; " + kTool + " unpack " + quoted(path("small.pak")) + " -d " + quoted(path("few"))),
              0);
    EXPECT_EQ(entries(path("few")).size(), 200u);

    const std::string command = kTool + " unpack " + quoted(path("p.pak")) + " -d " + quoted(path("out"));
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", ("exec " + command).c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // TERM while the files are being written, once more of them are there than the interrupt
    // handling kept track of (1,024 temporaries).
    auto filesUnder = [](const fs::path& where) {
        std::size_t n = 0;
        std::error_code ec;
        for (fs::recursive_directory_iterator it(where, ec), end; !ec && it != end; it.increment(ec)) ++n;
        return n;
    };
    bool started = false;
    for (int wait = 0; wait < 30000 && !started; ++wait) {
        started = filesUnder(path("out")) > 1100;
        if (!started) usleep(1000);
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(started);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    std::error_code ec;
    EXPECT_TRUE(!fs::exists(path("out"), ec) || fs::is_empty(path("out"), ec))
        << std::distance(fs::directory_iterator(path("out")), fs::directory_iterator()) << " names left";
}

}  // namespace
}  // namespace orvane::tool
