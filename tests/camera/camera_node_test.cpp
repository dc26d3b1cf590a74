// Camera operations: scaled fields, fog mode truncation, glow and lens, and the roll's up vector.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "camera/camera_node.h"
#include "camera/camera_ops.h"
#include "scene/op_builder.h"

namespace orvane {
namespace {

using test::applyOp;

// Positions are divided by 32: eye 320, 0, -64 become 10, 0, -2 and target 32, 64, -96 become 1,
// 2, -3, while p6 = 45 reaches roll unscaled.
TEST(CameraOps, ViewScalesPositionsByThirtySecondsAndKeepsRollInDegrees) {
    CameraNode camera;
    applyOp(camera, CAM_VIEW, {{0, 320}, {1, 0}, {2, -64}, {3, 32}, {4, 64}, {5, -96}, {6, 45}});
    EXPECT_FLOAT_EQ(camera.eye.x, 10.0f);
    EXPECT_FLOAT_EQ(camera.eye.y, 0.0f);
    EXPECT_FLOAT_EQ(camera.eye.z, -2.0f);
    EXPECT_FLOAT_EQ(camera.target.x, 1.0f);
    EXPECT_FLOAT_EQ(camera.target.y, 2.0f);
    EXPECT_FLOAT_EQ(camera.target.z, -3.0f);
    EXPECT_FLOAT_EQ(camera.roll, 45.0f);
}

TEST(CameraOps, FogModeTruncatesAndUnknownModesSwitchFogOffButStoreTheRest) {
    struct Case {
        float p0;
        std::int32_t mode;
    };
    // p0 is truncated toward zero before the mode is picked: 1.9 gives 1 (GL_EXP) and -0.5 gives 0
    // (GL_LINEAR), while -1 and 3 fall outside and turn fog off.
    for (const Case c : {Case{0, GL_LINEAR}, Case{1.9f, GL_EXP}, Case{2, GL_EXP2}, Case{-0.5f, GL_LINEAR},
                         Case{-1, FOG_MODE_OFF}, Case{3, FOG_MODE_OFF}}) {
        CameraNode camera;
        // The other fields are expected whatever the mode: colour 128, 64, 256 over 256, start 16
        // and end 320 over 32, and density 25 over 100.
        applyOp(camera, CAM_FOG, {{0, c.p0}, {3, 128}, {4, 64}, {5, 256}, {6, 16}, {7, 320}, {9, 25}});
        EXPECT_EQ(camera.fog.mode, c.mode) << "p0 " << c.p0;
        EXPECT_EQ(camera.fog.colour, (Rgba{0.5f, 0.25f, 1.0f, 1.0f}));
        EXPECT_FLOAT_EQ(camera.fog.start, 0.5f);
        EXPECT_FLOAT_EQ(camera.fog.end, 10.0f);
        EXPECT_FLOAT_EQ(camera.fog.density, 0.25f);
    }
}

TEST(CameraOps, ClearFadeAndBackgroundUseTheirOwnColourScales) {
    CameraNode camera;
    // p6 = 1 sets useFogColour, and the colour is taken in 256ths: 64, 128, 256 give 0.25, 0.5,
    // 1.0.
    applyOp(camera, CAM_CLEAR, {{0, 0}, {3, 64}, {4, 128}, {5, 256}, {6, 1}});
    EXPECT_FALSE(camera.frameClear.enabled);  // strictly greater than 0
    EXPECT_TRUE(camera.frameClear.useFogColour);
    EXPECT_EQ(camera.frameClear.colour, (Rgba{0.25f, 0.5f, 1.0f, 1.0f}));

    // The fade's alpha is p0 over 100 (50 gives 0.5), and its red is in 256ths.
    applyOp(camera, CAM_FADE, {{0, 50}, {3, 256}});
    EXPECT_EQ(camera.fadeColour, (Rgba{1.0f, 0.0f, 0.0f, 0.5f}));

    // The background texture is p0 truncated (2.7 gives 2), the rectangle is in hundredths, and
    // the colour is in 255ths (51 gives 0.2), unlike the 256ths of fog and clear.
    applyOp(camera, CAM_BACKGROUND,
            {{0, 2.7f}, {1, 255}, {3, 10}, {4, 20}, {6, 50}, {7, 25}, {9, 255}, {10, 0}, {11, 51}});
    EXPECT_EQ(camera.background.texture, 2);
    EXPECT_FLOAT_EQ(camera.background.x, 0.1f);
    EXPECT_FLOAT_EQ(camera.background.y, 0.2f);
    EXPECT_FLOAT_EQ(camera.background.width, 0.5f);
    EXPECT_FLOAT_EQ(camera.background.height, 0.25f);
    EXPECT_EQ(camera.background.colour, (Rgba{1.0f, 0.0f, 0.2f, 1.0f}));
}

TEST(CameraOps, GlowOffKeepsThePreviousSpreadCountAndColour) {
    CameraNode camera;
    // The count is truncated (3.9 gives 3).
    applyOp(camera, CAM_GLOW, {{0, 8}, {1, 3.9f}, {3, 128}, {4, 0}, {5, 256}});
    EXPECT_EQ(camera.effectFlags & GLOW_ON, GLOW_ON);
    EXPECT_FLOAT_EQ(camera.glow.spread, 8.0f);
    EXPECT_EQ(camera.glow.count, 3);
    EXPECT_EQ(camera.glow.colour, (Rgba{0.5f, 0.0f, 1.0f, 0.08f}));

    // Switching glow off with p0 = 0 leaves the stored spread, count and colour as they were, even
    // though this call passes a count of 9.
    applyOp(camera, CAM_GLOW, {{0, 0}, {1, 9}, {3, 0}});
    EXPECT_EQ(camera.effectFlags & GLOW_ON, 0u);
    EXPECT_FLOAT_EQ(camera.glow.spread, 8.0f);
    EXPECT_EQ(camera.glow.count, 3);
    EXPECT_EQ(camera.glow.colour, (Rgba{0.5f, 0.0f, 1.0f, 0.08f}));
}

TEST(CameraOps, LensStoresPercentagesUnchangedAndSetsFovAndAspect) {
    CameraNode camera;
    // The viewport values are kept as given, including -5 and 120, which lie outside 0..100.
    applyOp(camera, CAM_LENS, {{0, 1}, {3, 10}, {4, -5}, {6, 50}, {7, 120}, {9, 45}, {10, 1.33f}});
    EXPECT_TRUE(camera.viewport.enabled);
    EXPECT_FLOAT_EQ(camera.viewport.x, 10.0f);
    EXPECT_FLOAT_EQ(camera.viewport.y, -5.0f);
    EXPECT_FLOAT_EQ(camera.viewport.width, 50.0f);
    EXPECT_FLOAT_EQ(camera.viewport.height, 120.0f);
    EXPECT_FLOAT_EQ(camera.fov, 45.0f);
    EXPECT_FLOAT_EQ(camera.aspect, 1.33f);
}

TEST(CameraOps, ListDrawnTypesAndUnknownTypesChangeNoField) {
    // Types 10 and 63 have no operation; each case starts from a fresh camera, so the defaults
    // (fov 70, texture -1) show that nothing was written.
    for (const std::uint8_t type : {CAM_OVERLAY, CAM_TEXT, CAM_RING_BLUR, std::uint8_t{10}, std::uint8_t{63}}) {
        CameraNode camera;
        applyOp(camera, type, {{0, 99}, {1, 99}, {3, 99}, {9, 99}, {10, 99}});
        EXPECT_FLOAT_EQ(camera.eye.x, 0.0f);
        EXPECT_FLOAT_EQ(camera.fov, 70.0f);
        EXPECT_EQ(camera.effectFlags, 0u);
        EXPECT_EQ(camera.background.texture, -1);
        EXPECT_FALSE(camera.viewport.enabled);
    }
}

TEST(CameraView, RollTurnsTheUpVector) {
    struct Case {
        float roll, x, y;
    };
    // The expected up vector is (sin roll, cos roll, 0) with roll in degrees, checked at the four
    // quarter turns.
    for (const Case c : {Case{0, 0, 1}, Case{90, 1, 0}, Case{-90, -1, 0}, Case{180, 0, -1}}) {
        const Vec3 up = rollUpVector(c.roll);
        EXPECT_NEAR(up.x, c.x, 1e-5) << "roll " << c.roll;
        EXPECT_NEAR(up.y, c.y, 1e-5) << "roll " << c.roll;
        EXPECT_EQ(up.z, 0.0f);
    }
}

}  // namespace
}  // namespace orvane
