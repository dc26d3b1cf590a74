// orvane-tool sheet, run in-process headless: the sheet's size, its labels, and stills that
// are exactly the frames `render` gives at the same times.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <string>
#include <vector>

#include "orvane_tool/video/sheet_image.h"
#include "tool/tool_run_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

tool::RgbaImage readPng(const fs::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    tool::RgbaImage png;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return png;
    image.format = PNG_FORMAT_RGBA;
    png.pixels.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, png.pixels.data(), 0, nullptr) == 0) return png;
    png.width = static_cast<int>(image.width);
    png.height = static_cast<int>(image.height);
    return png;
}

// The w x h block of `image` whose top left corner is (x, y).
std::vector<std::uint8_t> crop(const tool::RgbaImage& image, int x, int y, int w, int h) {
    std::vector<std::uint8_t> block;
    for (int row = y; row < y + h; ++row) {
        const auto* start = image.pixels.data() + (static_cast<std::size_t>(row) * image.width + x) * 4;
        block.insert(block.end(), start, start + static_cast<std::size_t>(w) * 4);
    }
    return block;
}

class SheetCommand : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(::testing::TempDir()) / "orvane_sheet_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // The particles test scene (as text) under a tempo of 120 bpm: one beat every half second.
        const test::Result text = test::run({"decompile", std::string(ORVANE_TEST_SCENE_DIR) + "/particles.bin", "-o",
                                             (dir / "particles.txt").string()});
        ASSERT_EQ(text.code, 0) << text.err;
        test::writeFile(dir / "scene.txt", "tempo bpm=120 offset=0.25\ninclude \"particles.txt\"\n");
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
};

TEST_F(SheetCommand, StillsAreTheFramesRenderGivesAndCarryTheirLabels) {
    const std::string scene = (dir / "scene.txt").string();
    const test::Result sheet = test::run({"sheet", scene, "--every", "0.75", "--to", "2.25", "--fps", "20", "--size",
                                          "112x84", "--columns", "3", "-o", (dir / "sheet.png").string()});
    ASSERT_EQ(sheet.code, 0) << sheet.err;
    const tool::RgbaImage png = readPng(dir / "sheet.png");
    const tool::SheetLayout layout{112, 84, 3, 4};  // 0, 0.75, 1.5 and 2.25 s
    ASSERT_EQ(png.width, 3 * 112);
    ASSERT_EQ(png.height, 2 * (84 + tool::SHEET_LABEL_HEIGHT));

    const char* labels[] = {"0s 0:4.50", "0.75s 1:2.00", "1.5s 1:3.50", "2.25s 2:1.00"};
    for (int k = 0; k < 4; ++k) {
        const double time = 0.75 * k;
        SCOPED_TRACE(labels[k]);
        const fs::path still = dir / ("still" + std::to_string(k) + ".png");
        const test::Result render = test::run({"render", scene, "--time", std::to_string(time), "--fps", "20", "--size",
                                               "112x84", "-o", still.string()});
        ASSERT_EQ(render.code, 0) << render.err;
        EXPECT_EQ(crop(png, layout.left(k), layout.top(k), 112, 84), readPng(still).pixels);

        tool::RgbaImage expected(112, tool::SHEET_LABEL_HEIGHT, tool::SHEET_BACKGROUND);
        tool::drawLabel(expected, 3, (tool::SHEET_LABEL_HEIGHT - 5 * tool::SHEET_GLYPH_SCALE) / 2, labels[k], 112);
        EXPECT_EQ(crop(png, layout.left(k), layout.top(k) + 84, 112, tool::SHEET_LABEL_HEIGHT), expected.pixels);
    }
    // The particles move, so equal stills are the same step, not a still scene.
    EXPECT_NE(crop(png, layout.left(1), layout.top(1), 112, 84), crop(png, layout.left(3), layout.top(3), 112, 84));

    // render takes the time in bars too: 1:2 is 0.25 + 0.5 s under this tempo.
    const test::Result inBars = test::run({"render", scene, "--time", "1:2", "--fps", "20", "--size", "112x84", "-o",
                                           (dir / "bars.png").string()});
    ASSERT_EQ(inBars.code, 0) << inBars.err;
    EXPECT_EQ(crop(png, layout.left(1), layout.top(1), 112, 84), readPng(dir / "bars.png").pixels);

    // The fifth cell is empty background.
    EXPECT_EQ(crop(png, 112, 84 + tool::SHEET_LABEL_HEIGHT, 112, 84), tool::RgbaImage(112, 84, tool::SHEET_BACKGROUND).pixels);
}

TEST_F(SheetCommand, RefusesBadArguments) {
    const std::string scene = (dir / "scene.txt").string();
    for (const std::vector<std::string>& args : {
             std::vector<std::string>{"sheet", scene},
             {"sheet", scene, "--every", "0", "-o", "x.png"},
             {"sheet", scene, "--columns", "0", "-o", "x.png"},
             {"sheet", scene, "--from", "3", "--to", "2", "-o", "x.png"},
         })
        EXPECT_EQ(test::run(args).code, 2) << args.size();
}

}  // namespace
}  // namespace orvane
