// The picture-accent detector on synthetic series of per-frame changes, and the luma change
// it reads, on small frames.
#include "orvane_tool/sync/picture_accents.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace orvane::tool {
namespace {

// `count` frames of `background` with the given (frame, change) spikes.
std::vector<double> series(std::size_t count, double background, std::vector<std::pair<std::size_t, double>> spikes) {
    std::vector<double> changes(count, background);
    for (const auto& [frame, change] : spikes) changes[frame] = change;
    return changes;
}

std::vector<std::size_t> accentFrames(const std::vector<double>& changes, double fps) {
    std::vector<std::size_t> frames;
    for (const Accent& a : findAccents(changes, fps)) frames.push_back(a.index);
    return frames;
}

TEST(PictureAccents, FindsThePeaksThatStandOutFromTheirHalfSecondAroundThem) {
    // A steady motion: 10/255 every frame, or 9 and 11 by turns.
    std::vector<double> wobble(90);
    for (std::size_t i = 0; i < wobble.size(); ++i) wobble[i] = i % 2 == 0 ? 9.0 : 11.0;
    // A busy block of 8/255 around a spike of 20 at frame 50: 11 frames wide, so at 30 fps the
    // 31-frame neighbourhood is mostly still (median 0: the block's start is an accent too) and
    // at 10 fps (11 frames) all busy.
    std::vector<double> block = series(100, 0.0, {});
    for (std::size_t i = 45; i <= 55; ++i) block[i] = 8.0;
    block[50] = 20.0;
    struct Case {
        std::string name;
        std::vector<double> changes;
        double fps;
        std::vector<std::size_t> expected;
    } cases[] = {
        {"spikes on a still picture", series(90, 0.0, {{10, 20.0}, {40, 50.0}, {70, 4.5}}), 30, {10, 40, 70}},
        {"under 4/255 above the median", series(90, 0.0, {{20, 3.9}}), 30, {}},
        {"exactly 4/255 above it", series(90, 0.0, {{20, 4.0}}), 30, {20}},
        {"under 3 times the median", series(90, 2.5, {{20, 7.4}}), 30, {}},
        {"exactly 3 times it", series(90, 2.5, {{20, 7.5}}), 30, {20}},
        {"steady motion", series(90, 10.0, {}), 30, {}},
        {"wobbling motion", wobble, 30, {}},
        {"a plateau counts once, at its start", series(60, 0.0, {{30, 9.0}, {31, 9.0}}), 30, {30}},
        {"the lower of two neighbours is no peak", series(60, 0.0, {{30, 8.0}, {31, 12.0}}), 30, {31}},
        {"the first and the last frame", series(60, 0.0, {{0, 9.0}, {59, 9.0}}), 30, {0, 59}},
        {"a short busy stretch at 30 fps", block, 30, {45, 50}},
        {"the same stretch fills the neighbourhood at 10 fps", block, 10, {}},
        {"one frame is its own median: nothing to stand out from", {9.0}, 30, {}},
        {"no frames", {}, 30, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(accentFrames(c.changes, c.fps), c.expected) << c.name;
}

TEST(PictureAccents, ReportsTheChangeAndTheMedianOfItsNeighbourhood) {
    // 31 frames around the spike at 30 fps: 16 of 1 and 14 of 0 besides it; the median is 1.
    std::vector<double> changes(61, 0.0);
    for (std::size_t i = 15; i <= 45; i += 2) changes[i] = 1.0;
    changes[30] = 12.0;
    const std::vector<Accent> accents = findAccents(changes, 30);
    ASSERT_EQ(accents.size(), 1u);
    EXPECT_EQ(accents[0].index, 30u);
    EXPECT_DOUBLE_EQ(accents[0].change, 12.0);
    EXPECT_DOUBLE_EQ(accents[0].median, 1.0);
    // The rules are the caller's: a 2-frame neighbourhood of ones and zeros, a smaller margin.
    const std::vector<Accent> looser = findAccents(series(20, 1.0, {{10, 3.0}}), 10, {0.2, 2.0, 2.0});
    ASSERT_EQ(looser.size(), 1u);
    EXPECT_DOUBLE_EQ(looser[0].median, 1.0);
}

TEST(PictureAccents, LumaChangeIsTheMeanAbsoluteDifferenceOfLumaIn255ths) {
    auto frame = [](std::vector<std::array<std::uint8_t, 4>> pixels) {
        std::vector<std::uint8_t> bytes;
        for (const auto& p : pixels) bytes.insert(bytes.end(), p.begin(), p.end());
        return bytes;
    };
    const auto black = frame({{0, 0, 0, 255}, {0, 0, 0, 255}});
    struct Case {
        const char* name;
        std::vector<std::uint8_t> current;
        double expected;
    } cases[] = {
        {"equal", black, 0.0},
        {"black to white", frame({{255, 255, 255, 255}, {255, 255, 255, 255}}), 255.0},
        {"red alone weighs 0.299", frame({{255, 0, 0, 255}, {255, 0, 0, 255}}), 76.245},
        {"green 0.587, blue 0.114, half the pixels", frame({{0, 255, 0, 255}, {0, 0, 255, 255}}),
         (149.685 + 29.07) / 2},
        {"alpha is not seen", frame({{0, 0, 0, 0}, {0, 0, 0, 7}}), 0.0},
    };
    for (const Case& c : cases) EXPECT_NEAR(lumaChange(black, c.current), c.expected, 1e-9) << c.name;
    // Darker and brighter count alike.
    EXPECT_DOUBLE_EQ(lumaChange(cases[1].current, black), 255.0);
    EXPECT_EQ(lumaChange({}, {}), 0.0);
}

}  // namespace
}  // namespace orvane::tool
