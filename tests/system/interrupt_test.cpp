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

// Starts the tool with `args`, its standard output to `out` (capture --check prints hashes);
// its process id.
pid_t start(const std::vector<std::string>& args, const fs::path& out) {
    std::vector<char*> argv{const_cast<char*>(ORVANE_TOOL_PATH)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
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

// A video capture writes a temporary file beside its destination and renames it only once the
// video is finished: stopped by TERM or killed, an older file at that name stays as it was (TERM
// also removes the temporary video and music files); Ctrl-C keeps what was captured, finished.
TEST(Interrupts, AStoppedVideoCaptureLeavesAnOlderFileAsItWas) {
    std::string pattern = (fs::path(::testing::TempDir()) / "orvane_capture_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const fs::path video = dir / "demo.mp4";
    const std::vector<std::string> musicBefore = namesIn("/tmp", "orvane-capture-music-");
    // KILL last: the killed tool's ffmpeg goes on by itself and may still create or write its
    // temporary file after the kill, which is what KILL is documented to leave behind.
    for (const int signal : {SIGTERM, SIGINT, SIGKILL}) {
        SCOPED_TRACE(signal);
        std::ofstream(video) << "an older file";
        // The demo linked into the tool, with its music.
        const pid_t pid = start({"capture", "--fps", "1000", "--size", "64x64", "-o", video.string()}, dir / "out");
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2000));
        kill(pid, signal);
        const int status = waitAtMost(pid, 20.0);
        ASSERT_NE(status, -1);
        std::string kept;
        std::getline(std::ifstream(video), kept);
        if (signal == SIGINT) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            EXPECT_NE(kept, "an older file");  // replaced by the finished video of what was captured
            EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"demo.mp4", "out"}));
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
            EXPECT_EQ(kept, "an older file");
            if (signal == SIGTERM) {
                EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"demo.mp4", "out"}));
            }
        }
    }
    // Only KILL may leave the music file behind; remove that one and compare.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::vector<std::string> musicAfter = namesIn("/tmp", "orvane-capture-music-");
    EXPECT_LE(musicAfter.size(), musicBefore.size() + 1);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace orvane
