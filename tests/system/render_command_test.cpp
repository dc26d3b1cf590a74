// orvane-tool render, run in-process headless: the frame at a time, at each of the demo's
// three sizes, and its refusals.
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tool/tool_run_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

// Runs the tool in-process through test::run. It copies the error output into err when err is
// given and returns the exit code.
int runTool(const std::vector<std::string>& args, std::string* err = nullptr) {
    const test::Result result = test::run(args);
    if (err != nullptr) *err = result.err;
    return result.code;
}

struct Png {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // top row first
    // Takes y counted from the bottom, as OpenGL's window coordinates are, and flips it to the
    // top-first rows: in a 480-high image, yFromBottom 0 is row 479, at byte (479 * width + x) *
    // 4.
    std::array<int, 3> at(int x, int yFromBottom) const {
        const std::size_t i = (static_cast<std::size_t>(height - 1 - yFromBottom) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

Png readPng(const fs::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Png png;
    // On any read failure the width and height stay 0, so the size assertions fail before at is
    // called.
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return png;
    // Asking for RGBA before the finishing read makes libpng convert whatever the file stores to
    // four bytes per pixel, which at relies on.
    image.format = PNG_FORMAT_RGBA;
    png.rgba.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, png.rgba.data(), 0, nullptr) == 0) return png;
    png.width = static_cast<int>(image.width);
    png.height = static_cast<int>(image.height);
    return png;
}

class RenderCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces XXXXXX in place, so pattern ends up naming the directory it created.
        // Each test gets its own directory, which TearDown removes.
        std::string pattern = (fs::path(::testing::TempDir()) / "orvane_render_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    const std::string effects = std::string(ORVANE_TEST_SCENE_DIR) + "/frame_effects.bin";
    fs::path dir;
};

// At 3.5 s the effects scene shows a green overlay over 10 % to 30 % of the width and height.
TEST_F(RenderCommand, DrawsTheFrameOfTheTimeAtEachDemoSize) {
    for (const auto& [w, h] : {std::pair{640, 480}, std::pair{800, 600}, std::pair{1024, 768}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        const fs::path out = dir / (size + ".png");
        std::string err;
        ASSERT_EQ(runTool({"render", effects, "--time", "3.5", "--fps", "20", "--size", size, "-o", out}, &err), 0)
            << err;
        const Png png = readPng(out);
        ASSERT_EQ(png.width, w);
        ASSERT_EQ(png.height, h);
        // w / 5 is 20 % across, inside the green overlay; w / 20 is 5 %, outside it, where the
        // background is 30, 30, 30. At 640x480 these are (128, 96) and (32, 24).
        EXPECT_EQ(png.at(w / 5, h / 5), (std::array<int, 3>{0, 255, 0})) << size;
        EXPECT_EQ(png.at(w / 20, h / 20), (std::array<int, 3>{30, 30, 30})) << size;
    }
}

TEST_F(RenderCommand, RefusesBadArgumentsAndNamesTheBadFile) {
    std::string err;
    // Exit code 2 is for bad arguments: no --time, or a size of 12x9000. Exit code 1 is for a
    // scene that cannot be loaded or compiled, and then err names the file.
    EXPECT_EQ(runTool({"render", effects, "-o", (dir / "a.png").string()}, &err), 2);  // no --time
    EXPECT_NE(err.find("--time"), std::string::npos) << err;
    EXPECT_EQ(runTool({"render", effects, "--time", "1", "--size", "12x9000", "-o", (dir / "a.png").string()}), 2);
    EXPECT_EQ(runTool({"render", (dir / "missing.bin").string(), "--time", "1", "-o", (dir / "a.png").string()}, &err),
              1);
    EXPECT_NE(err.find("missing.bin"), std::string::npos) << err;

    std::ofstream(dir / "broken.txt") << "camera start=0 end=145 {\n  anim { CAM_VIEW eye_q=1 }\n}\n";
    EXPECT_EQ(runTool({"render", (dir / "broken.txt").string(), "--time", "1", "-o", (dir / "a.png").string()}, &err),
              1);
    EXPECT_NE(err.find("broken.txt:2:"), std::string::npos) << err;
    // Every failing call above wrote to a.png, so this shows that a refused render leaves no
    // output file.
    EXPECT_FALSE(fs::exists(dir / "a.png"));
}

}  // namespace
}  // namespace orvane
