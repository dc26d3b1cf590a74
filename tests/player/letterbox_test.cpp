// Where the player's frame lands in its window: aspect kept, centred, bars on the right sides,
// rounding at awkward sizes, and nothing for an empty window.
#include <gtest/gtest.h>

#include "orvane_tool/player/player_letterbox.h"

namespace orvane::tool {
namespace {

TEST(PlayerLetterbox, FitsTheFrameWithItsAspectAndCentresIt) {
    const struct {
        int frameW, frameH, windowW, windowH;
        ScreenRect expected;
    } cases[] = {
        {1024, 768, 1024, 768, {0, 0, 1024, 768}},      // same size
        {1024, 768, 512, 384, {0, 0, 512, 384}},        // same aspect, smaller
        {1024, 768, 1920, 1080, {240, 0, 1440, 1080}},  // wider window: pillarbox
        {1024, 768, 800, 1000, {0, 200, 800, 600}},     // taller window: letterbox
        {640, 480, 1000, 700, {33, 0, 933, 700}},       // 933.33 rounds down, odd pixel on the right
        {640, 480, 1001, 700, {34, 0, 933, 700}},
        {640, 480, 700, 1000, {0, 237, 700, 525}},   // 525 exactly; 475 spare, odd pixel at the top
        {100, 100, 3, 2, {0, 0, 2, 2}},              // tiny window
        {1920, 1080, 1000, 563, {0, 0, 1000, 563}},  // 562.5 rounds to 563: fills exactly
        {1920, 1080, 1001, 563, {0, 0, 1001, 563}},  // 1000.89 rounds to 1001: no 0-pixel bar left
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.frameW << "x" << c.frameH << " in " << c.windowW << "x" << c.windowH);
        const ScreenRect r = letterboxRect(c.frameW, c.frameH, c.windowW, c.windowH);
        EXPECT_EQ(r, c.expected) << r.x << "," << r.y << " " << r.width << "x" << r.height;
        // Inside the window in every case.
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.width, c.windowW);
        EXPECT_LE(r.y + r.height, c.windowH);
    }
}

TEST(PlayerLetterbox, EmptyFrameOrWindowGivesNothing) {
    EXPECT_EQ(letterboxRect(1024, 768, 0, 600), ScreenRect{});
    EXPECT_EQ(letterboxRect(1024, 768, 800, 0), ScreenRect{});
    EXPECT_EQ(letterboxRect(0, 768, 800, 600), ScreenRect{});
    EXPECT_EQ(letterboxRect(1024, 768, -5, 600), ScreenRect{});
}

}  // namespace
}  // namespace orvane::tool
