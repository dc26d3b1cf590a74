// The samplers and the distortions: edge rules of nearest sampling, tiling and weights of
// bilinear sampling, the rotozoom's identity, half turn, zoom and scroll, and the twirl against
// the documented mapping. Expected values are worked out by hand, or from the documented
// formulas in plain form here, never by calling the samplers under test.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "filter_test_support.h"
#include "texture/texture_ops.h"
#include "texture/texture_sampling.h"

namespace orvane {
namespace {

using namespace filter_test;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr double kPi = std::numbers::pi;

// Both fixtures share WorkingStateTest; the two names only group the results into sampler tests
// and distortion tests.
class Sampling : public WorkingStateTest {};
class Distortions : public WorkingStateTest {};

// Pixel (x, y) holds x in bits 0-15 and y in bits 16-30, with bit 31 set so that no pixel is 0.
Image coordinateImage(std::int32_t size) {
    // Each pixel holds its own coordinates, so a distorted pixel tells which source pixel was
    // sampled: pixel (3, 5) is 0x80050003. The set top bit keeps every pixel non-zero, so a sample
    // of 0 can only come from the zero edge mode.
    Image image;
    for (std::int32_t y = 0; y < size; ++y)
        for (std::int32_t x = 0; x < size; ++x)
            image.push_back(0x80000000u | static_cast<std::uint32_t>(x) | (static_cast<std::uint32_t>(y) << 16));
    return image;
}
std::int32_t xOf(std::uint32_t p) { return static_cast<std::int32_t>(p & 0xFFFFu); }
// The y field is masked to 15 bits so that the marker bit 31 does not leak into the coordinate.
std::int32_t yOf(std::uint32_t p) { return static_cast<std::int32_t>((p >> 16) & 0x7FFFu); }

// ---- sampleNearest ----------------------------------------------------------------------------

TEST_F(Sampling, NearestMapsOutsideCoordinatesByTheEdgeMode) {
    struct Case {
        std::uint8_t mode;
        float c;
        // The coordinate under test goes through the edge rule on one axis only; the other axis
        // stays at a fixed interior position.
        std::int32_t expected;  // -1: the sample is 0
    };
    const float huge = 3.0e9f;  // beyond the 32-bit range: truncates to INT32_MIN
    // Coordinates truncate towards zero before the edge rule, so -0.5 and -0.9 land on 0 and 255.9
    // lands on 255. Wrap takes the value modulo 256, so 1000 - 3 x 256 gives 232. Clamp pins to
    // 0..255. NaN gives 0 in every mode except zero, where it counts as outside.
    const Case cases[] = {
        {EDGE_MIRROR, -1, 1},    {EDGE_MIRROR, -2, 2},      {EDGE_MIRROR, 256, 255},    {EDGE_MIRROR, 257, 254},
        {EDGE_MIRROR, 511, 0},   {EDGE_MIRROR, 512, 0},     {EDGE_MIRROR, 513, 1},      {EDGE_MIRROR, -256, 255},
        {EDGE_MIRROR, 767, 255}, {EDGE_MIRROR, 768, 255},   {EDGE_MIRROR, 255.9f, 255}, {EDGE_MIRROR, -0.9f, 0},
        {EDGE_MIRROR, kNaN, 0},  {EDGE_MIRROR, -huge, 0},   {EDGE_CLAMP, -1, 0},        {EDGE_CLAMP, -1000, 0},
        {EDGE_CLAMP, 256, 255},  {EDGE_CLAMP, 1.0e6f, 255}, {EDGE_CLAMP, 17.5f, 17},    {EDGE_CLAMP, kNaN, 0},
        {EDGE_WRAP, -1, 255},    {EDGE_WRAP, 256, 0},       {EDGE_WRAP, -257, 255},     {EDGE_WRAP, 1000, 232},
        {EDGE_WRAP, -0.5f, 0},   {EDGE_WRAP, kNaN, 0},      {EDGE_ZERO, -1, -1},        {EDGE_ZERO, 256, -1},
        {EDGE_ZERO, -0.5f, 0},   {EDGE_ZERO, 255.5f, 255},  {EDGE_ZERO, kNaN, -1},
    };
    const Image image = coordinateImage(256);
    for (const Case& c : cases) {
        // The edge mode is part of the working state, so it is set again for each case: size 256,
        // nearest sampling, and the case's mode.
        useSize(256, false, c.mode);
        // The fixed coordinates 7 and 9 are inside the image, so only the coordinate under test
        // can reach an edge.
        const std::uint32_t alongX = sampleNearest(image, c.c, 7.0f);
        const std::uint32_t alongY = sampleNearest(image, 9.0f, c.c);
        // A negative expected value marks the zero mode's empty sample. It can be told from a real
        // pixel only because coordinateImage never holds 0.
        if (c.expected < 0) {
            EXPECT_EQ(alongX, 0u) << int{c.mode} << " " << c.c;
            EXPECT_EQ(alongY, 0u) << int{c.mode} << " " << c.c;
        } else {
            EXPECT_EQ(alongX, pixelAt(image, 256, c.expected, 7)) << int{c.mode} << " " << c.c;
            EXPECT_EQ(alongY, pixelAt(image, 256, 9, c.expected)) << int{c.mode} << " " << c.c;
        }
    }
}

// ---- sampleBilinear ---------------------------------------------------------------------------

// Per byte (a (256 - f) + b f) >> 8.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
    // f is the weight of b in 256ths. For example, f = 128 averages a and b, and f = 192 takes
    // three quarters of b. Each of the four bytes is mixed and shifted on its own, so no carry
    // passes between lanes.
    std::uint32_t out = 0;
    for (int i = 0; i < 4; ++i) out |= ((byteOf(a, i) * (256 - f) + byteOf(b, i) * f) >> 8) << (8 * i);
    return out;
}

TEST_F(Sampling, BilinearWeighsTheFourNeighboursInTwoSteps) {
    useSize(256, true, EDGE_ZERO);  // the edge mode does not apply
    Image image = noiseImage(256, 41);
    const auto p = [&](std::int32_t x, std::int32_t y) { return pixelAt(image, 256, x, y); };
    struct Case {
        float x, y;
        std::uint32_t expected;
        const char* what;
    };
    // Positions tile modulo 256. For example, -0.25 sits 0.75 of the way from pixel 255 to pixel
    // 0, which gives weight 192. Likewise 770.5 and -510.25 reduce to 2.5 and 1.75, which gives
    // weight 128 in x, then 192 in y on the two row results.
    const Case cases[] = {
        {0, 0, p(0, 0), "integer positions give the pixel exactly"},
        {37, 200, p(37, 200), ""},
        {255, 255, p(255, 255), ""},
        {255.5f, 0, mix(p(255, 0), p(0, 0), 128), "the last and the first pixel of a row, half and half"},
        {0, 255.5f, mix(p(0, 255), p(0, 0), 128), "the last and the first row"},
        {-0.25f, 3, mix(p(255, 3), p(0, 3), 192), "negative positions tile"},
        {2.5f + 768, 1.75f - 512, mix(mix(p(2, 1), p(3, 1), 128), mix(p(2, 2), p(3, 2), 128), 192),
         "x then y, each step shifted right by 8"},
        {-1.0e-6f, 5, p(0, 5), "x' rounds up to W: the first pixel of the same row"},
        {kNaN, kNaN, p(0, 0), "NaN samples pixel 0"},
        {3.0e9f, 4, p(0, 4), "positions beyond the 32-bit range tile exactly"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sampleBilinear(image, c.x, c.y), c.expected) << c.x << "," << c.y << " " << c.what;
}

// This test builds the sample grid straight from the image data and needs no working state, so it
// uses a plain TEST.
TEST(SamplerRows, BilinearRowMatchesOnePositionAtATime) {
    TestRandom random{21};
    // These are positions where a conversion to integers can go wrong: NaN, values outside the
    // 32-bit range, INT32_MIN itself, negative zero, tiny negatives, and a value just under 256.
    const float specials[] = {kNaN, 3.0e9f, -3.0e9f, -2147483648.0f, -1.0e-6f, -0.0f, 255.99998f, -256.0f, 1.0e-30f};
    // The sizes cover the one-pixel and two-pixel images as well as larger ones, so the tiling
    // arithmetic is tried where every neighbour is the pixel itself.
    for (const std::int32_t size : {1, 2, 64, 512}) {
        const Image image = noiseImage(size, 5);
        const sampling::SampleGrid grid = sampling::sampleGrid(image.data(), size);
        std::vector<float> u(1001), v(1001);
        for (std::size_t i = 0; i < u.size(); ++i) {
            // random % 2000000 / 1e6 - 1 falls in [-1, 1), so positions spread over about three
            // image widths on either side of 0.
            const float spread = static_cast<float>(size) * 3.0f;
            u[i] = (static_cast<float>(random.next() % 2000000) / 1.0e6f - 1.0f) * spread;
            v[i] = (static_cast<float>(random.next() % 2000000) / 1.0e6f - 1.0f) * spread;
            // About one position in ten on each axis is swapped for a special value, so specials
            // also meet ordinary values in the same row.
            if (random.below(10) == 0) u[i] = specials[random.below(std::size(specials))];
            if (random.below(10) == 0) v[i] = specials[random.below(std::size(specials))];
        }
        std::vector<std::uint32_t> row(u.size());
        const sampling::BilinearSampler sampler;
        // The whole row is sampled in one call, then each entry is checked against the
        // single-position operator. The ASSERT stops at the first difference.
        sampler.row(grid, u.data(), v.data(), u.size(), row.data());
        for (std::size_t i = 0; i < u.size(); ++i) ASSERT_EQ(row[i], sampler(grid, u[i], v[i])) << u[i] << "," << v[i];
    }
}

// ---- TEX_ROTOZOOM -----------------------------------------------------------------------------

Operation rotozoom(float scrollX, float scrollY, float zoom, float angle) {
    // Parameters 0, 1, 3 and 6 carry scroll x, scroll y, zoom and angle.
    return opWith({{0, scrollX}, {1, scrollY}, {3, zoom}, {6, angle}});
}

// Scroll 128 in both directions, zoom 0 and angle 0 must give an exact copy for every size, both
// samplers and all four edge modes.
TEST_F(Distortions, RotozoomWithNeutralParametersReproducesTheImageWithEverySampler) {
    for (const std::int32_t size : {2, 64, 256}) {
        for (const bool smooth : {false, true}) {
            for (std::uint8_t mode = 0; mode < 4; ++mode) {
                useSize(size, smooth, mode);
                const Image source = noiseImage(size, 77);
                Image image = source;
                distortRotozoom(image, rotozoom(128, 128, 0, 0));
                EXPECT_TRUE(image == source) << size << " smooth " << smooth << " mode " << int{mode};
            }
        }
    }
}

TEST_F(Distortions, RotozoomMapsPixelsAsTheParametersSay) {
    const std::int32_t w = 256;
    struct Case {
        Operation op;
        std::uint8_t mode;
        // The mappings are capture-free lambdas, which convert to these plain function pointers.
        std::int32_t (*sourceX)(std::int32_t, std::int32_t);  // (px, py) -> source x, -1: sample 0
        std::int32_t (*sourceY)(std::int32_t, std::int32_t);
        const char* what;
    };
    // Scroll is in 256ths of the size: with p0 = 64 on a 256-pixel image the shift is 128 - 64 =
    // 64 pixels, so output px reads source px + 64. With p3 = 64 the factor is (64 + 64) / 64 = 2,
    // so each output step moves two source pixels.
    const Case cases[] = {
        {rotozoom(128, 128, 0, -128), EDGE_WRAP, [](int px, int) { return (256 - px) & 255; },
         [](int, int py) { return (256 - py) & 255; }, "p6 = -128: a half turn with exact factors"},
        {rotozoom(128, 128, 64, 0), EDGE_WRAP, [](int px, int) { return (2 * (px - 128) + 128) & 255; },
         [](int, int py) { return (2 * (py - 128) + 128) & 255; }, "p3 = 64 samples every second pixel"},
        {rotozoom(128, 128, -64, 0), EDGE_WRAP,
         [](int px, int) { return 128 + (px >= 128 ? (px - 128) / 64 : -((128 - px + 63) / 64)); },
         [](int, int py) { return 128 + (py >= 128 ? (py - 128) / 64 : -((128 - py + 63) / 64)); },
         "p3 = -64 is zoom 1, a step of 1/64 pixel (zoom 0 would sample one pixel)"},
        {rotozoom(64, 192, 0, 0), EDGE_WRAP, [](int px, int) { return (px + 64) & 255; },
         [](int, int py) { return (py - 64) & 255; }, "scroll by (128 - p0, 128 - p1) 256ths"},
        {rotozoom(64, 128, 0, 0), EDGE_CLAMP, [](int px, int) { return std::min(px + 64, 255); },
         [](int, int py) { return py; }, "the operation's edge mode: clamp"},
        {rotozoom(64, 128, 0, 0), EDGE_ZERO, [](int px, int) { return px + 64 < 256 ? px + 64 : -1; },
         [](int, int py) { return py; }, "the operation's edge mode: zero"},
    };
    const Image source = coordinateImage(w);
    for (const Case& c : cases) {
        useSize(w, false, c.mode);
        Image image = source;
        distortRotozoom(image, c.op);
        // Every pixel is checked, so a single stray row or column at the edges would fail.
        for (std::int32_t py = 0; py < w; ++py) {
            for (std::int32_t px = 0; px < w; ++px) {
                const std::int32_t sx = c.sourceX(px, py);
                const std::uint32_t got = pixelAt(image, w, px, py);
                if (sx < 0) {
                    ASSERT_EQ(got, 0u) << c.what << " at " << px << "," << py;
                } else {
                    ASSERT_EQ(xOf(got), sx) << c.what << " at " << px << "," << py;
                    ASSERT_EQ(yOf(got), c.sourceY(px, py)) << c.what << " at " << px << "," << py;
                }
            }
        }
    }
}

TEST_F(Distortions, RotozoomFollowsTheDocumentedMappingAtAnyAngle) {
    const std::int32_t w = 64;
    const Image source = coordinateImage(w);
    for (const float angle : {40.0f, -64.0f, 300.0f}) {
        useSize(w, false, EDGE_WRAP);
        Image image = source;
        distortRotozoom(image, rotozoom(100, 170, 20, angle));
        // The centre in pixels uses integer division: 100 x 64 / 256 = 25 and 170 x 64 / 256 = 42.
        const std::int32_t cx = 100 * w / 256, cy = 170 * w / 256;
        // The zoom factor is (p3 + 64) / 64, so p3 = 20 gives 1.3125.
        const float s = static_cast<float>((20 + 64) / 64.0);
        // This reduces to -angle / 128 x pi, so -64 is a quarter turn, pi / 2, and 300 is more
        // than a full turn.
        const float a = static_cast<float>((128 - (static_cast<int>(angle) + 128)) / 128.0 * kPi);
        const float m00 = static_cast<float>(std::cos(a) * s), m10 = static_cast<float>(std::sin(a) * s);
        const float m01 = static_cast<float>(-std::sin(a) * s), m11 = m00;
        // i and j are offsets from the image centre and run from -32 to 31 on this 64-pixel image.
        for (std::int32_t j = -w / 2; j < w / 2; ++j) {
            for (std::int32_t i = -w / 2; i < w / 2; ++i) {
                // The products are summed in double and then rounded to float once. Each result is
                // shifted by w - cx (64 - 25 = 39 here).
                const float u =
                    static_cast<float>(i * static_cast<double>(m00) + j * static_cast<double>(m01) + (w - cx));
                const float v =
                    static_cast<float>(i * static_cast<double>(m10) + j * static_cast<double>(m11) + (w - cy));
                const std::uint32_t got = pixelAt(image, w, i + w / 2, j + w / 2);
                // Truncating, then masking with w - 1, wraps the position for the power-of-two
                // sizes used here.
                ASSERT_EQ(xOf(got), static_cast<std::int32_t>(u) & (w - 1)) << angle << " " << i << "," << j;
                ASSERT_EQ(yOf(got), static_cast<std::int32_t>(v) & (w - 1)) << angle << " " << i << "," << j;
            }
        }
    }
}

// ---- TEX_TWIRL --------------------------------------------------------------------------------

Operation twirl(float centreX, float centreY, float amount, float radius) {
    // The twirl reads centre x, centre y, amount and radius from the same parameter slots as the
    // rotozoom.
    return opWith({{0, centreX}, {1, centreY}, {3, amount}, {6, radius}});
}

TEST_F(Distortions, TwirlWithAZeroRadiusLeavesTheImage) {
    const std::pair<std::int32_t, float> cases[] = {{256, 0}, {128, 1}, {64, 3.9f}};  // 1 x 128 / 256 is 0
    for (const auto& [size, radius] : cases) {
        useSize(size);
        const Image source = noiseImage(size, 8);
        Image image = source;
        distortTwirl(image, twirl(128, 128, 0, radius));
        EXPECT_TRUE(image == source) << size << " " << radius;
    }
}

// With amount 128 the twist factor (128 - amount) / 32 is 0, so each pixel should map back to
// itself, apart from float rounding. A negative radius is included.
TEST_F(Distortions, TwirlWithAmount128ReproducesTheImageUpToTheSampler) {
    const std::int32_t w = 256;
    const Image source = coordinateImage(w);
    for (const float radius : {64.0f, 256.0f, -5.0f}) {
        useSize(w, false, EDGE_WRAP);
        Image image = source;
        distortTwirl(image, twirl(128, 128, 128, radius));
        std::size_t exact = 0;
        for (std::int32_t py = 0; py < w; ++py) {
            for (std::int32_t px = 0; px < w; ++px) {
                const std::uint32_t got = pixelAt(image, w, px, py);
                // Rounding can leave the position a hair below the pixel, which truncates one lower.
                ASSERT_TRUE(xOf(got) == px || xOf(got) == px - 1) << radius << " " << px << "," << py;
                ASSERT_TRUE(yOf(got) == py || yOf(got) == py - 1) << radius << " " << px << "," << py;
                exact += (xOf(got) == px && yOf(got) == py) ? 1 : 0;
            }
        }
        EXPECT_GT(exact, image.size() * 3 / 4) << radius;  // 86% on this image
    }
}

TEST_F(Distortions, TwirlFollowsTheDocumentedMapping) {
    struct Case {
        std::int32_t size;
        float centreX, centreY, amount, radius;
    };
    const Case cases[] = {
        {64, 20, 40, 64, 128},
        {64, 128, 128, 200, 256},
        {64, -10, 300, 0, 32},
        {512, 0, 0, 50, 255},  // R = 510 reaches distances beyond 362 (x^2 + y^2 beyond 2^17)
    };
    for (const Case& c : cases) {
        const std::int32_t w = c.size;
        const Image source = coordinateImage(w);
        useSize(w, false, EDGE_WRAP);
        Image image = source;
        distortTwirl(image, twirl(c.centreX, c.centreY, c.amount, c.radius));
        // The radius in pixels is int(radius) x size / 256 in integer arithmetic: for example, 128
        // x 64 / 256 = 32.
        const double r = static_cast<std::int32_t>(c.radius) * w / 256;
        // x0 and y0 are the offsets from output pixels to coordinates relative to the twirl
        // centre. For example, centre 128 on a 64-pixel image gives x0 = -32, which puts the
        // centre at pixel 32.
        const std::int32_t x0 = 128 - static_cast<std::int32_t>(c.centreX) - w / 2;
        const std::int32_t y0 = 128 - static_cast<std::int32_t>(c.centreY) - w / 2;
        // k is the twist in radians per unit: amount 64 gives k = 2, so the angle turns by 2k = 4
        // at the centre. The turn falls to 0 at the radius and stays 0 beyond it.
        const float k = static_cast<float>((128 - static_cast<std::int32_t>(c.amount)) * 0.03125);
        for (std::int32_t y = y0; y < y0 + w; ++y) {
            for (std::int32_t x = x0; x < x0 + w; ++x) {
                // x * x + y * y is computed in int, which the 512 case still fits: at most about 2
                // x 640^2.
                const double d = std::sqrt(static_cast<double>(x * x + y * y));
                const double theta = (1 + std::cos(kPi * std::min(d, r) / r)) * k + std::atan2(y, x);
                // The twisted point is turned back into a pixel position by subtracting x0 and y0,
                // then truncated and wrapped below like the rotozoom.
                const float u = static_cast<float>(static_cast<float>(d) * std::cos(theta) - x0);
                const float v = static_cast<float>(static_cast<float>(d) * std::sin(theta) - y0);
                const std::uint32_t got = pixelAt(image, w, x - x0, y - y0);
                ASSERT_EQ(xOf(got), static_cast<std::int32_t>(u) & (w - 1)) << c.amount << " " << x << "," << y;
                ASSERT_EQ(yOf(got), static_cast<std::int32_t>(v) & (w - 1)) << c.amount << " " << x << "," << y;
            }
        }
        // The centre samples itself whatever the amount.
        if (-x0 >= 0 && -x0 < w && -y0 >= 0 && -y0 < w) {
            EXPECT_EQ(pixelAt(image, w, -x0, -y0), pixelAt(source, w, -x0, -y0));
        }
    }
}

// ---- Limits -----------------------------------------------------------------------------------

TEST_F(Distortions, EveryFilterAndDistortionLeavesAnImageShorterThanTheWorkingSize) {
    using Run = void (*)(TexturePixels, const Operation&);
    // These are all nine operations that take an image and an operation. Each one is handed an
    // image smaller than the working size.
    const Run runs[] = {filterBlur, filterInvert,    filterContrast,  filterTint,  filterEmboss,
                        filterGlow, filterNormalMap, distortRotozoom, distortTwirl};
    // One set of non-neutral parameters serves every operation, so an untouched result is not just
    // a no-op setting.
    const Operation op = opWith({{0, 100}, {1, 50}, {2, 20}, {3, 30}, {6, 40}});
    for (const Run run : runs) {
        useSize(64);
        // The image is 32 x 32, that is 1024 words, against the 4096 that a 64 x 64 working size
        // would read and write.
        const Image source = noiseImage(32, 4);  // a quarter of 64 x 64
        Image image = source;
        run(image, op);
        EXPECT_TRUE(image == source);
        useSize(0);  // never set
        run(image, op);
        EXPECT_TRUE(image == source);
    }
}

}  // namespace
}  // namespace orvane
