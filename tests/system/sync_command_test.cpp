// orvane-tool sync, run in-process headless on the beat-accents test scene, whose accents are
// known: a flash on and off on two beats, a jump a little after a beat, a cut and a jump on
// beats (tests/scenes/beat_accents.txt).
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "orvane_tool/video/sheet_image.h"
#include "tool/tool_run_support.h"

namespace orvane {
namespace {

namespace fs = std::filesystem;

const std::string SCENE_TEXT = std::string(ORVANE_TEST_SCENE_SOURCE_DIR) + "/beat_accents.txt";
const std::string SCENE_BINARY = std::string(ORVANE_TEST_SCENE_DIR) + "/beat_accents.bin";

class SyncCommand : public test::ScratchDirTest {};

TEST_F(SyncCommand, FindsTheSceneAccentsOnItsBeatsPerSection) {
    const test::Result result = test::run({"sync", SCENE_TEXT, "--to", "12", "--json"});
    ASSERT_EQ(result.code, 0) << result.err;
    const nlohmann::json json = nlohmann::json::parse(result.out);
    EXPECT_EQ(json["frames"], 361);  // 0 to 12 s at 30 fps, both ends
    EXPECT_EQ(json["width"], 160);

    // Each event shows on the first frame after its key: frame ceil(T x 30), or the next one
    // where the clock's summed 32-bit time lands a hair below T.
    struct Expected {
        double seconds;
        const char* beat;
        bool onBeat;
        std::size_t section;
    } expected[] = {{2.5, "2:1", true, 0},
                    {3.0, "2:2", true, 0},
                    {3.65, "2:3", false, 0},
                    {6.5, "4:1", true, 1},
                    {9.5, "5:3", true, 1}};
    const nlohmann::json& accents = json["accents"];
    ASSERT_EQ(accents.size(), std::size(expected)) << result.out;
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const nlohmann::json& a = accents[i];
        SCOPED_TRACE(expected[i].seconds);
        const long frame = a["frame"];
        EXPECT_GE(frame, static_cast<long>(std::floor(expected[i].seconds * 30)));
        EXPECT_LE(frame, static_cast<long>(std::ceil(expected[i].seconds * 30)) + 1);
        EXPECT_EQ(a["beat"]["name"], expected[i].beat);
        EXPECT_EQ(a["on_beat"], expected[i].onBeat);
        EXPECT_EQ(a["section"], expected[i].section);
    }
    // The jump 0.15 s after 2:3 lands on the frame 5 frames (166.7 ms) after it.
    EXPECT_NEAR(accents[2]["beat"]["off_frames"].get<double>(), 5.0, 1e-3);

    const nlohmann::json& sections = json["sections"];
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0]["camera_name"], "grey");
    EXPECT_EQ(sections[1]["camera_name"], "blue");
    EXPECT_NEAR(sections[1]["start"].get<double>(), 6.5, 0.04);
    EXPECT_EQ(sections[0]["accents"], 3);
    EXPECT_EQ(sections[0]["on_beat"], 2);
    EXPECT_EQ(json["total"]["on_beat"], 4);
    EXPECT_DOUBLE_EQ(json["total"]["on_beat_share"].get<double>(), 0.8);
    // The longest stretch without an accent is from the cut to the jump back: 6.5 to 9.5 s.
    EXPECT_NEAR(json["total"]["longest_gap"]["from"].get<double>(), 6.5, 0.04);
    EXPECT_NEAR(json["total"]["longest_gap"]["to"].get<double>(), 9.5, 0.04);
    // Between the events the picture holds still.
    EXPECT_EQ(json["changes"][30], 0.0);
}

TEST_F(SyncCommand, ReportsTimesOnlyWithoutATempoAndWritesTheTextWhole) {
    const test::Result text = test::run({"sync", SCENE_TEXT, "--to", "12"});
    ASSERT_EQ(text.code, 0) << text.err;
    EXPECT_NE(text.out.find("section 2: "), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("camera 1 @blue"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("total: 5 accents, 4 on the beat (80 %)"), std::string::npos) << text.out;

    // The compiled scene has no tempo: the same accents, timed only. -o writes the report there.
    const test::Result binary = test::run({"sync", SCENE_BINARY, "--to", "12", "-o", path("report.txt")});
    ASSERT_EQ(binary.code, 0) << binary.err;
    EXPECT_EQ(binary.out, "");
    const std::string report = test::readFile(path("report.txt"));
    EXPECT_NE(report.find("tempo: none declared"), std::string::npos) << report;
    EXPECT_NE(report.find("total: 5 accents, longest gap"), std::string::npos) << report;
    EXPECT_EQ(report.find("2:1"), std::string::npos) << report;
    // --from in seconds starts the run there; BAR:BEAT needs a tempo.
    const test::Result late = test::run({"sync", SCENE_TEXT, "--from", "4:1", "--to", "12", "--json"});
    ASSERT_EQ(late.code, 0) << late.err;
    EXPECT_EQ(nlohmann::json::parse(late.out)["accents"].size(), 2u);
    EXPECT_EQ(test::run({"sync", SCENE_BINARY, "--from", "4:1"}).code, 2);
}

TEST_F(SyncCommand, MarksBeatsAndAccentsUnderTheSheetStills) {
    const test::Result result = test::run({"sync", SCENE_TEXT, "--to", "10", "--json", "-o", path("r.json"), "--sheet",
                                           path("sheet.png"), "--every", "5"});
    ASSERT_EQ(result.code, 0) << result.err;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, path("sheet.png").c_str()), 0);
    image.format = PNG_FORMAT_RGBA;
    tool::RgbaImage png(static_cast<int>(image.width), static_cast<int>(image.height), 0);
    ASSERT_NE(png_image_finish_read(&image, nullptr, png.pixels.data(), 0, nullptr), 0);
    const tool::SheetLayout layout{160, 120, 3, 3, 8};  // 0, 5 and 10 s
    ASSERT_EQ(png.width, layout.width());
    ASSERT_EQ(png.height, layout.height());

    // The bottom row of the strip at time t, under the still of the 5 s it falls in, as r, g, b.
    auto markAt = [&](double t) {
        const int k = static_cast<int>(t / 5.0);
        const int x = layout.left(k) + static_cast<int>((t - 5.0 * k) / 5.0 * 160);
        const std::uint8_t* p = &png.pixels[(static_cast<std::size_t>(layout.marksTop(k) + 7) * png.width + x) * 4];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const std::vector<int> green{60, 255, 60}, red{255, 60, 60}, grey{110, 110, 110};
    const nlohmann::json report = nlohmann::json::parse(test::readFile(path("r.json")));
    ASSERT_EQ(report["accents"].size(), 5u);
    for (const nlohmann::json& a : report["accents"])
        EXPECT_EQ(markAt(a["time"].get<double>()), a["on_beat"].get<bool>() ? green : red) << a["time"];
    EXPECT_EQ(markAt(4.5), grey);  // 3:1, a beat without an accent
    EXPECT_EQ(markAt(4.4), std::vector<int>(3, tool::SHEET_BACKGROUND));

    // The stills are the frames at 0, 5 and 10 s: the grey camera's clear colour, then the blue one's.
    auto corner = [&](int k) {
        const std::uint8_t* p = &png.pixels[(static_cast<std::size_t>(layout.top(k)) * png.width + layout.left(k)) * 4];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(corner(1), (std::vector<int>{30, 30, 30}));
    EXPECT_EQ(corner(2), (std::vector<int>{30, 60, 120}));
}

TEST_F(SyncCommand, RefusesBadArguments) {
    for (const std::vector<std::string>& args : {
             std::vector<std::string>{"sync", SCENE_TEXT, "--fps", "0"},
             {"sync", SCENE_TEXT, "--size", "160"},
             {"sync", SCENE_TEXT, "--from", "5", "--to", "4"},
             {"sync", SCENE_TEXT, "--to", "146"},
             {"sync", SCENE_TEXT, "--every", "2"},
             {"sync", SCENE_TEXT, "--sheet", "x.png", "--columns", "0"},
         })
        EXPECT_EQ(test::run(args).code, 2) << args[2];
    EXPECT_EQ(test::run({"sync", path("missing.txt")}).code, 1);
}

}  // namespace
}  // namespace orvane
