// The geometry of the screen-space effects: glow copies, ring-blur offsets, overlay
// rectangles and sub-viewports.
#include <gtest/gtest.h>

#include "camera/camera_ops.h"
#include "render/screen_effects.h"
#include "scene/op_builder.h"

namespace orvane {
namespace {

// With spread 6 on a 640-pixel width, each copy reaches 19.2 further than the one before. Copy i
// of 4 scales the colour's rgb by 1 - i/4, so the last copy keeps a quarter; the alpha of 0.06 is
// not checked.
TEST(ScreenEffects, GlowCopiesReachFurtherAndFadeOnAWideScreen) {
    GlowSettings glow;
    glow.spread = 6;
    glow.count = 4;
    glow.colour = {1.0f, 0.5f, 0.25f, 0.06f};
    const float reach[] = {0.0f, 19.2f, 38.4f, 57.6f};
    const float share[] = {1.0f, 0.75f, 0.5f, 0.25f};
    for (int i = 0; i < 4; ++i) {
        const GlowCopy copy = glowCopy(glow, i, 640);
        EXPECT_NEAR(copy.reach, reach[i], 1e-4) << "copy " << i;
        EXPECT_FLOAT_EQ(copy.rgb[0], share[i]) << "copy " << i;
        EXPECT_FLOAT_EQ(copy.rgb[1], 0.5f * share[i]);
        EXPECT_FLOAT_EQ(copy.rgb[2], 0.25f * share[i]);
    }
}

// Copy j of n sits at angle 2πj/n on a circle of the given radius: copy 1 of 4 is a quarter turn,
// at (0, 10), and copy 3 of 6 is half a turn, at (-10, 0).
TEST(ScreenEffects, RingBlurCopiesGoRoundTheCircle) {
    const ScreenOffset quarter = ringBlurOffset(10, 1, 4);
    EXPECT_NEAR(quarter.dx, 0.0f, 1e-4);
    EXPECT_NEAR(quarter.dy, 10.0f, 1e-4);
    const ScreenOffset half = ringBlurOffset(10, 3, 6);
    EXPECT_NEAR(half.dx, -10.0f, 1e-4);
    EXPECT_NEAR(half.dy, 0.0f, 1e-4);
    for (int j = 0; j < 6; ++j) {  // radius 0: every copy exactly in place
        const ScreenOffset o = ringBlurOffset(0, j, 6);
        EXPECT_EQ(o.dx, 0.0f);
        EXPECT_EQ(std::abs(o.dy), 0.0f);
    }
}

TEST(ScreenEffects, OverlayRoundsItsTextureToNearestEvenAndScalesItsRectangle) {
    struct Case {
        float p0;
        std::int32_t texture;
    };
    // Parameter 0 rounds half to even: 34.5 gives 34, 35.5 gives 36 and -0.5 gives 0.
    for (const Case c : {Case{34.5f, 34}, Case{35.5f, 36}, Case{2.4f, 2}, Case{-1, -1}, Case{-0.5f, 0}}) {
        const OverlayRect rect = overlayFromOp(test::makeOp(CAM_OVERLAY, {{0, c.p0}}));
        EXPECT_EQ(rect.texture, c.texture) << "p0 " << c.p0;
    }
    // Parameters 3, 4, 6 and 7 are percentages of the screen, so 102 gives 1.02. Parameters 9, 10,
    // 11 and 1 are 0–255 red, green, blue and alpha, so 102 gives 0.4 and 51 gives 0.2.
    const OverlayRect rect = overlayFromOp(
        test::makeOp(CAM_OVERLAY, {{1, 51}, {3, 102}, {4, 25}, {6, 50}, {7, 10}, {9, 255}, {10, 0}, {11, 102}}));
    EXPECT_FLOAT_EQ(rect.x, 1.02f);  // right of the screen: not visible
    EXPECT_FLOAT_EQ(rect.y, 0.25f);
    EXPECT_FLOAT_EQ(rect.width, 0.5f);
    EXPECT_FLOAT_EQ(rect.height, 0.1f);
    EXPECT_EQ(rect.colour, (Rgba{1.0f, 0.0f, 0.4f, 0.2f}));
}

TEST(ScreenEffects, SubViewportTruncatesPercentagesOfTheScreen) {
    struct Case {
        ViewportSettings viewport;
        int w, h;
        PixelRect expected;
    };
    const Case cases[] = {
        {{true, 10, 0, 50, 100}, 640, 480, {64, 0, 320, 480}},
        {{true, 0, 0, 33.3f, 50}, 640, 480, {0, 0, 213, 240}},
        {{true, -10, 25, 120, 12.5f}, 1024, 768, {-102, 192, 1228, 96}},
    };
    for (const Case& c : cases) {
        // Each edge is a percentage of the screen truncated toward zero: 33.3% of 640 is 213.12,
        // giving 213; -10% of 1024 is -102.4, giving -102; and 120% of 1024 is 1228.8, giving
        // 1228.
        const PixelRect r = subViewportRect(c.viewport, c.w, c.h);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.height, c.expected.height);
    }
}

}  // namespace
}  // namespace orvane
