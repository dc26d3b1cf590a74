// orvane-tool capture, run in-process on a small scene headless: PNG frames, identical
// captures, --check figures, an MP4 with the music that ffprobe reads back, and the picture
// pillarboxed in a larger video frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/embedded_resources.h"
#include "platform/resources.h"
#include "scene_text/scene_text.h"
#include "tool/tool_run_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// A camera whose clear colour runs from black to white over two seconds.
constexpr const char* SCENE = R"(
camera start=0 end=145 {
  anim {
    CAM_CLEAR animated clear=1
      key 0 smooth clear=1
      key 2 smooth clear=1 red=255 green=255 blue=255
  }
}
clock start=0 end=200 { anim { CLOCK_CAMERA } }
)";

using test::readFile;

class Capture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(::testing::TempDir()) / "orvane_capture_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        const auto compiled = scenetext::compileSceneText(SCENE);
        ASSERT_TRUE(compiled.ok) << compiled.error.message;
        const std::vector<std::byte> bytes = scenetext::writeSceneScript(compiled.document);
        std::ofstream(dir / "scene.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        platform::registerResources(EMBEDDED_RESOURCES);
        const auto music = platform::findResource(platform::RESOURCE_MUSIC);
        ASSERT_TRUE(music.has_value());
        std::ofstream(dir / "music.ogg", std::ios::binary)
            .write(reinterpret_cast<const char*>(music->data()), static_cast<std::streamsize>(music->size()));
    }
    void TearDown() override { fs::remove_all(dir); }

    int capture(std::vector<std::string> extra, std::string* out = nullptr) {
        std::vector<std::string> args{"capture", (dir / "scene.bin").string(), "--fps", "10", "--size", "64x48"};
        args.insert(args.end(), extra.begin(), extra.end());
        const test::Result result = test::run(args);
        if (out != nullptr) *out = result.out;
        EXPECT_EQ(result.code, 0) << result.err;
        return result.code;
    }

    fs::path dir;
};

TEST_F(Capture, WritesOnePngPerFrameAndTheSameFramesEveryTime) {
    ASSERT_EQ(capture({"--to", "1", "--music", (dir / "music.ogg").string(), "-o", (dir / "a/").string()}), 0);
    ASSERT_EQ(capture({"--to", "1", "-o", (dir / "b/").string()}), 0);
    for (int i = 0; i < 10; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%06d.png", i);
        ASSERT_TRUE(fs::exists(dir / "a" / name)) << name;
        EXPECT_EQ(readFile(dir / "a" / name), readFile(dir / "b" / name)) << name;
    }
    EXPECT_FALSE(fs::exists(dir / "a" / "frame_000010.png"));
    EXPECT_TRUE(fs::exists(dir / "a" / "music.ogg"));
    // The clear colour brightens from frame to frame.
    EXPECT_NE(readFile(dir / "a" / "frame_000001.png"), readFile(dir / "a" / "frame_000009.png"));
}

TEST_F(Capture, CheckPrintsHashesAndCpuFigures) {
    std::string first, second;
    ASSERT_EQ(capture({"--to", "2", "--check", "--hash-every", "5"}, &first), 0);
    ASSERT_EQ(capture({"--to", "2", "--check", "--hash-every", "5"}, &second), 0);
    EXPECT_NE(first.find("frame 0 time 0.0000 hash "), std::string::npos) << first;
    EXPECT_NE(first.find("frame 15 time 1.5000 hash "), std::string::npos) << first;
    EXPECT_NE(first.find("frames 20, engine cpu per frame: min "), std::string::npos) << first;
    // Hash lines are the same in both runs (timings are not).
    auto hashes = [](const std::string& text) { return text.substr(0, text.find("frames 20")); };
    EXPECT_EQ(hashes(first), hashes(second));
}

std::string run(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
    pclose(pipe);
    return output;
}

TEST_F(Capture, Mp4HoldsTheFramesTheSizeAndTheMusic) {
    const fs::path video = dir / "out.mp4";
    ASSERT_EQ(capture({"--from", "1", "--to", "3", "--music", (dir / "music.ogg").string(), "-o", video.string()}), 0);
    const std::string probe =
        run("ffprobe -v error -count_frames -show_entries stream=codec_type,codec_name,width,height,nb_read_frames "
            "-show_entries format=duration -of default=noprint_wrappers=1 '" +
            video.string() + "'");
    EXPECT_NE(probe.find("codec_name=h264"), std::string::npos) << probe;
    EXPECT_NE(probe.find("width=64"), std::string::npos) << probe;
    EXPECT_NE(probe.find("height=48"), std::string::npos) << probe;
    EXPECT_NE(probe.find("nb_read_frames=20"), std::string::npos) << probe;
    EXPECT_NE(probe.find("codec_type=audio"), std::string::npos) << probe;
    const std::size_t at = probe.find("duration=");
    ASSERT_NE(at, std::string::npos) << probe;
    EXPECT_NEAR(std::stod(probe.substr(at + 9)), 2.0, 0.1) << probe;
}

// The range check and the frames rendered follow one rule: 1 s to 1.01 s at 60 fps is frame 60
// alone (a search by the clock's float sum found none and replaced the video with an empty
// one, or with the music ended in ffmpeg's errors); a range between two frames is a usage
// error that leaves an older video as it was.
TEST_F(Capture, ARangeOfOneFrameGivesItAndAnEmptyRangeWritesNothing) {
    const fs::path video = dir / "out.mp4";
    test::writeFile(video, "older");
    auto rangeCapture = [&](const char* from, const char* to) {
        return test::run({"capture", (dir / "scene.bin").string(), "--fps", "60", "--size", "64x48", "--from", from,
                          "--to", to, "--music", (dir / "music.ogg").string(), "-o", video.string()});
    };
    const test::Result one = rangeCapture("1", "1.01");
    ASSERT_EQ(one.code, 0) << one.err;
    const std::string probe =
        run("ffprobe -v error -select_streams v -count_frames -show_entries stream=nb_read_frames "
            "-of default=noprint_wrappers=1 '" +
            video.string() + "'");
    EXPECT_NE(probe.find("nb_read_frames=1\n"), std::string::npos) << probe;

    test::writeFile(video, "older");
    const test::Result none = rangeCapture("1.001", "1.01");
    EXPECT_EQ(none.code, 2);
    EXPECT_NE(none.err.find("--from to --to holds no frame at 60 fps"), std::string::npos) << none.err;
    EXPECT_EQ(readFile(video), "older");
}

// --frame: the picture centred in a larger video frame on black (the 4:3 demo pillarboxed for
// 16:9). At 2 s the scene's picture is white: a row of the decoded frame is black, white, black.
TEST_F(Capture, FramePillarboxesThePictureOnBlack) {
    const fs::path video = dir / "boxed.mp4";
    const test::Result result = test::run({"capture", (dir / "scene.bin").string(), "--fps", "10", "--size", "48x48",
                                           "--frame", "64x48", "--from", "2", "--to", "2.5", "-o", video.string()});
    ASSERT_EQ(result.code, 0) << result.err;
    std::string rgb;  // the first frame decoded, binary
    FILE* pipe =
        popen(("ffmpeg -v error -i '" + video.string() + "' -frames:v 1 -f rawvideo -pix_fmt rgb24 -").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) rgb.append(buffer, n);
    pclose(pipe);
    ASSERT_EQ(rgb.size(), 64u * 48 * 3);
    const std::size_t row = 24 * 64 * 3;
    auto grey = [&](int x) { return static_cast<unsigned char>(rgb[row + static_cast<std::size_t>(x) * 3 + 1]); };
    for (int x : {0, 5, 58, 63}) EXPECT_LT(grey(x), 20) << "column " << x;
    for (int x : {10, 32, 53}) EXPECT_GT(grey(x), 235) << "column " << x;
}

TEST_F(Capture, FrameUsageErrors) {
    const std::string scene = (dir / "scene.bin").string();
    const std::vector<std::vector<std::string>> cases = {
        {"--size", "64x48", "--frame", "63x48", "-o", (dir / "x.mp4").string()},  // odd side
        {"--size", "64x48", "--frame", "32x48", "-o", (dir / "x.mp4").string()},  // smaller than the picture
        {"--size", "64x48", "--frame", "96x48", "-o", (dir / "frames/").string()},
        {"--size", "64x48", "--frame", "96x48", "--check"}};
    for (const auto& extra : cases) {
        std::vector<std::string> args{"capture", scene, "--to", "1"};
        args.insert(args.end(), extra.begin(), extra.end());
        const test::Result result = test::run(args);
        EXPECT_EQ(result.code, 2) << extra[3] << ": " << result.err;
        EXPECT_NE(result.err.find("--frame"), std::string::npos) << result.err;
    }
    EXPECT_FALSE(fs::exists(dir / "x.mp4"));
}

}  // namespace
}  // namespace orvane
