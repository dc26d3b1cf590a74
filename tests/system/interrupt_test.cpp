// orvane-tool, the real executable, stopped by INT and TERM while it works (render, synth, the
// player, capture): it ends promptly by that signal (what `timeout` and shells expect) and
// leaves no output and no temporary file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace orvane {
namespace {

namespace fs = std::filesystem;

// Starts the tool with `args`, its standard output to `out` (capture --check prints hashes) and,
// when given, its standard error to `errors`; its process id.
pid_t start(const std::vector<std::string>& args, const fs::path& out, const fs::path& errors = {}) {
    std::vector<char*> argv{const_cast<char*>(ORVANE_TOOL_PATH)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!errors.empty())
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, ORVANE_TOOL_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : -1;
}

// The wait status once it ended, or -1 when it is still running after `seconds` (then killed).
int waitAtMost(pid_t pid, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status;
}

TEST(Interrupts, CommandsStopPromptlyByTheSignalAndLeaveNothing) {
    std::string pattern = (fs::path(::testing::TempDir()) / "orvane_signal_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    {
        std::ofstream song(dir / "long.song");  // ten minutes of a held chord: minutes to render
        song << "song tempo=60 tail=0\ninstrument i { unison=16 }\npattern p { C4:4 }\n"
                "section s bars=150 { i p }\n";
    }
    struct Case {
        std::vector<std::string> args;
        std::vector<int> signals;
    };
    const Case cases[] = {
        {{"render", "--time", "145", "--fps", "1000", "--size", "64x64", "-o", (dir / "out.png").string()},
         {SIGINT, SIGTERM}},
        {{"synth", (dir / "long.song").string(), "-o", (dir / "out.ogg").string()}, {SIGINT, SIGTERM}},
        {{"play", "--size", "64x64"}, {SIGINT, SIGTERM}},
        // Ctrl-C has capture's own meaning (finish the video with what was captured).
        {{"capture", "--check", "--fps", "1000", "--size", "64x64"}, {SIGTERM}},
    };
    for (const auto& [args, signals] : cases)
        for (const int signal : signals) {
            SCOPED_TRACE(args[0] + " " + std::to_string(signal));
            const pid_t pid = start(args, dir / "stdout.txt");
            ASSERT_GT(pid, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            kill(pid, signal);
            const int status = waitAtMost(pid, 5.0);
            EXPECT_TRUE(status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
            std::vector<std::string> left;
            for (const auto& entry : fs::directory_iterator(dir)) left.push_back(entry.path().filename().string());
            std::sort(left.begin(), left.end());
            EXPECT_EQ(left, (std::vector<std::string>{"long.song", "stdout.txt"}));
        }
    fs::remove_all(dir);
}

// Files in `dir` whose names start with `prefix`.
std::vector<std::string> namesIn(const fs::path& dir, const std::string& prefix = "") {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().starts_with(prefix)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Waits (at most 60 s) until a capture started with its standard error to `errors` shows its
// progress, that is, renders frames with its own Ctrl-C handling in place; on a loaded machine
// the demo's build before that can take longer than any fixed pause.
bool waitForCaptureProgress(const fs::path& errors) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(errors);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.find("capturing") != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// How many running processes have `text` in their command line.
int processesMentioning(const std::string& text) {
    int count = 0;
    for (const fs::directory_entry& e : fs::directory_iterator("/proc")) {
        std::ifstream in(e.path() / "cmdline", std::ios::binary);
        const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        count += line.find(text) != std::string::npos;
    }
    return count;
}

// A video capture writes a temporary file beside its destination and renames it only once the
// video is finished: stopped by TERM or killed, an older file at that name stays as it was (TERM
// also removes the temporary video and music files); Ctrl-C keeps what was captured, finished.
TEST(Interrupts, AStoppedVideoCaptureLeavesAnOlderFileAsItWas) {
    std::string pattern = (fs::path(::testing::TempDir()) / "orvane_capture_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const fs::path video = dir / "demo.mp4";
    // The capture's temporary music file goes to $TMPDIR: a directory of this test's own, so other
    // programs' files in /tmp do not count.
    std::string tmpPattern = (fs::path(::testing::TempDir()) / "orvane_capture_tmp_XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpPattern.data()), nullptr);
    const fs::path tmp = tmpPattern;
    const fs::path errors = dir.string() + ".errors";  // beside the directory, read while it runs
    const bool hadTmp = getenv("TMPDIR") != nullptr;
    const std::string savedTmp = hadTmp ? getenv("TMPDIR") : "";
    setenv("TMPDIR", tmp.c_str(), 1);
    // KILL last: the killed tool's ffmpeg goes on by itself and may still create or write its
    // temporary file after the kill, which is what KILL is documented to leave behind.
    for (const int signal : {SIGTERM, SIGINT, SIGKILL}) {
        SCOPED_TRACE(signal);
        std::ofstream(video) << "an older file";
        // The demo linked into the tool, with its music.
        const pid_t pid = start({"capture", "--fps", "1000", "--size", "64x64", "-o", video.string()}, dir / "out", errors);
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(waitForCaptureProgress(errors));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));  // some frames captured
        kill(pid, signal);
        const int status = waitAtMost(pid, 20.0);
        ASSERT_NE(status, -1);
        std::string kept;
        std::getline(std::ifstream(video), kept);
        if (signal == SIGINT) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            EXPECT_NE(kept, "an older file");  // replaced by the finished video of what was captured
            EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"demo.mp4", "out"}));
            EXPECT_EQ(namesIn(tmp), std::vector<std::string>{});
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
            EXPECT_EQ(kept, "an older file");
            if (signal == SIGTERM) {
                EXPECT_EQ(namesIn(tmp), std::vector<std::string>{});  // the music removed
                // ffmpeg ended with the tool: no process still writes below the directory, and
                // no temporary file appears later.
                EXPECT_EQ(processesMentioning(dir.string()), 0);
                std::this_thread::sleep_for(std::chrono::milliseconds(1000));
                EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"demo.mp4", "out"}));
            }
        }
    }
    if (hadTmp)
        setenv("TMPDIR", savedTmp.c_str(), 1);
    else
        unsetenv("TMPDIR");
    fs::remove_all(dir);
    fs::remove_all(tmp);
    fs::remove(errors);
}

// TERM ends the capture's ffmpeg too (it runs in a process group of its own, so the signal does
// not reach it): a stand-in ffmpeg first on PATH that reads the frames to their end and only
// then, a second later, creates its output would leave a file behind the stopped capture.
TEST(Interrupts, TermEndsTheCapturesEncoderWithIt) {
    std::string pattern = (fs::path(::testing::TempDir()) / "orvane_encoder_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    fs::create_directory(dir / "bin");
    const fs::path fake = dir / "bin" / "ffmpeg";
    std::ofstream(fake) << "#!/bin/sh\ntouch \"$0.started\"\ncat >/dev/null\nsleep 1\nfor a; do last=$a; done\necho late > \"$last\"\n";
    fs::permissions(fake, fs::perms::owner_all);
    const std::string path = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", ((dir / "bin").string() + ":" + path).c_str(), 1);
    const pid_t pid = start({"capture", "--fps", "1000", "--size", "64x64", "-o", (dir / "v.mp4").string()}, dir / "out",
                            dir / "bin" / "errors");
    setenv("PATH", path.c_str(), 1);
    ASSERT_GT(pid, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fs::exists(dir / "bin" / "ffmpeg.started") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(dir / "bin" / "ffmpeg.started")) << "the capture never started its encoder";
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // frames flowing
    kill(pid, SIGTERM);
    const int status = waitAtMost(pid, 20.0);
    EXPECT_TRUE(status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"bin", "out"}));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace orvane
