// The texture filters, called directly on images of their own: blur kernel, wrap, gain and
// 16-bit arithmetic; invert; contrast about the channel means; tint factors; emboss borders;
// glow falloff and colour spill; normal map slopes and wrap. Expected values are worked out by
// hand, or from the documented formulas in plain per-pixel form here; the packed byte kernels
// are compared with the plain ones on random data.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "filter_test_support.h"
#include "texture/texture_blur.h"
#include "texture/texture_filter_kernels.h"
#include "texture/texture_ops.h"

namespace orvane {
namespace {

using namespace filter_test;

// A quiet NaN used as a parameter value: in the tint cases a NaN green leaves green unchanged, and
// the normal colour pair test feeds it as p0.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Filters inherits the save-and-restore of the working size and sampling flags. The filters take
// only an image and an operation, so each test calls useSize before filtering.
class Filters : public WorkingStateTest {};

// ---- TEX_BLUR ---------------------------------------------------------------------------------

// The integer weights from the documented kernel steps, written out plainly.
std::vector<std::int32_t> referenceBlurWeights(std::int32_t r, std::int32_t gain) {
    // 128 entries centred on index 64. Entry i sits at offset i - 64 divided by r / 8, so the
    // Gaussian's deviation is r / 8 pixels: r = 16 gives a deviation of two pixels. A negative r
    // only flips the sign of d, and d is squared, so r = -4 builds the same kernel as r = 4.
    float kernel[128];
    float sum = 0.0f;
    for (int i = 0; i < 128; ++i) {
        const float d = static_cast<float>((i - 64) / (r / 8.0));
        // Computed in double, then stored as float, so every entry carries float rounding, as the
        // filter's weights do.
        kernel[i] = static_cast<float>(std::exp(-static_cast<double>(d) * d / 2));
        sum += kernel[i];
    }
    // The sum is inverted once and multiplied in, rather than divided per entry, so the float
    // rounding follows that order.
    const float normalise = static_cast<float>(1.0 / sum);
    for (float& e : kernel) e *= normalise;
    // j shrinks from 63 while the trimmed mass is below the threshold. Each step adds twice the
    // right-hand entry at 64 + j before the decrement, because the kernel is symmetric. The loop
    // never goes below j = 1, so at least two weights remain.
    int j = 63;
    float tail = 0.0f;
    while (tail < 0.0019607844f && j > 1) tail += 2 * kernel[64 + j--];
    float keptSum = 0.0f;
    // The kept range is 64 - j up to 64 + j - 1: 2j entries covering offsets -j to j - 1, one more
    // on the left than on the right of the centre.
    for (int i = 64 - j; i < 64 + j; ++i) keptSum += kernel[i];
    std::vector<std::int32_t> weights;
    for (int i = 64 - j; i < 64 + j; ++i) {
        // The kept entries are renormalised to sum to 1, then scaled by 16 × gain and truncated.
        // At gain 16 the weights sum to at most 256, so the later >> 8 leaves a flat byte about
        // where it was; at gain 32 each pass roughly doubles it.
        const float entry = kernel[i] / keptSum;
        weights.push_back(static_cast<std::int32_t>(static_cast<float>(static_cast<double>(entry) * 16 * gain)));
    }
    return weights;
}

// Rows then columns, per byte: the low 16 bits of each product added with saturation at 65535.
Image referenceBlur(const Image& image, std::int32_t size, const std::vector<std::int32_t>& weights) {
    // Weight m applies to offset m - j, matching how the kernel entries were taken from 64 - j
    // onward.
    const int j = static_cast<int>(weights.size()) / 2;
    // Taps wrap around the image on both sides. Size 16 and c = -1 gives ((-1 % 16) + 16) % 16 =
    // 15. Several turns also work, as in the size 4 case with r = 156.
    const auto wrap = [size](int c) { return ((c % size) + size) % size; };
    // rows = true slides the taps along x within a row; false slides them along y within a column.
    // Each pass writes a fresh image, so no tap reads a value already blurred in the same pass.
    const auto pass = [&](const Image& source, bool rows) {
        Image target(source.size());
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                std::uint32_t out = 0;
                for (int b = 0; b < 4; ++b) {
                    std::uint32_t acc = 0;
                    for (int m = 0; m < 2 * j; ++m) {
                        const int sx = rows ? wrap(x - j + m) : x;
                        const int sy = rows ? y : wrap(y - j + m);
                        const std::uint32_t p = source[static_cast<std::size_t>(sy * size + sx)];
                        // Only the low 16 bits of each product count. Byte 255 × weight 1600 (r =
                        // 1, gain 100) = 408000, which masks to 14784. A negative weight cast to
                        // uint32 also lands on an arbitrary 16-bit value.
                        const std::uint32_t term =
                            (byteOf(p, b) * static_cast<std::uint32_t>(weights[static_cast<std::size_t>(m)])) & 0xFFFF;
                        // The running sum saturates at 65535 instead of wrapping, which is what
                        // lets gain 40 clip bright bytes to 255 after the >> 8.
                        acc = std::min(acc + term, 65535u);
                    }
                    out |= (acc >> 8) << (8 * b);
                }
                target[static_cast<std::size_t>(y * size + x)] = out;
            }
        }
        return target;
    };
    // The row pass runs first and the column pass reads its output.
    return pass(pass(image, true), false);
}

TEST_F(Filters, BlurMatchesTheDocumentedKernelAndSixteenBitArithmetic) {
    struct Case {
        std::int32_t size;
        // Radius is parameter 0 and gain parameter 3.
        float radius, gain;  // p0, p3
        const char* what;
    };
    const Case cases[] = {
        {16, 64, 16, "r = 4"},
        {16, 200, 16, "r = 12, wide kernel on a small image"},
        {4, 10000, 16, "taps wrap around the image many times (plain path)"},
        {4, 64, 100, "r = 1 on a small image (plain path): products wrap at 16 bits"},
        {8, 32, 100, "r = 1: one big weight, products wrap at 16 bits"},
        {32, 96, 40, "gain 40 saturates bright bytes"},
        {16, -64, 16, "negative radius"},
        {16, 64, -16, "negative gain: weights wrap to large 16-bit values"},
        {64, 255, 16, "r = 63"},
        {512, 20, 16, "r = 40 on the largest image"},
    };
    for (const Case& c : cases) {
        useSize(c.size);
        const Image source = noiseImage(c.size, 17u + static_cast<std::uint32_t>(c.size));
        Image image = source;
        filterBlur(image, opWith({{0, c.radius}, {3, c.gain}}));
        // The same integer scaling the case labels assume: 64 × 16 / 256 = 4, 200 × 16 / 256
        // truncates 12.5 to 12, and 10000 × 4 / 256 = 156.
        const std::int32_t r = static_cast<std::int32_t>(c.radius) * c.size / 256;
        const std::vector<std::int32_t> weights = referenceBlurWeights(r, static_cast<std::int32_t>(c.gain));
        // The working state's weight buffer is compared only over the reference's count of
        // weights.
        const std::vector<std::int32_t> kept(
            textureWork().blurWeights.begin(),
            textureWork().blurWeights.begin() + static_cast<std::ptrdiff_t>(weights.size()));
        EXPECT_EQ(kept, weights) << c.what;
        // The whole image must match bit for bit, including the wrapped 16-bit products and
        // saturated sums.
        EXPECT_TRUE(image == referenceBlur(source, c.size, weights)) << c.what;
    }
}

TEST_F(Filters, BlurWithARadiusThatScalesToZeroLeavesTheImage) {
    // Each pair scales to r = 0: 0 × 256, 1 × 128 / 256 = 0, 0.9 truncates to 0 before scaling,
    // and -3 × 64 / 256 = -192 / 256 truncates toward zero.
    const std::pair<std::int32_t, float> cases[] = {{256, 0}, {128, 1}, {256, 0.9f}, {64, -3}};
    for (const auto& [size, radius] : cases) {
        useSize(size);
        const Image source = noiseImage(size, 5);
        Image image = source;
        filterBlur(image, opWith({{0, radius}, {3, 16}}));
        EXPECT_TRUE(image == source) << size << " " << radius;
    }
}

TEST_F(Filters, BlurGainSixteenKeepsAFlatImageAndGainThirtyTwoQuadruplesIt) {
    useSize(64);
    const std::uint32_t flat = word(10, 40, 70, 200);
    // r = 8, 32 and 63: kernels wide enough that no weight exceeds 257 at gain 32, so no product
    // of a byte and a weight passes 16 bits (a sharper kernel wraps, see the reference test).
    for (const float radius : {32.0f, 128.0f, 255.0f}) {
        // Both images start flat, so any difference between pixels could only come from the filter
        // itself.
        Image kept = filledImage(64, flat);
        filterBlur(kept, opWith({{0, radius}, {3, 16}}));
        Image bright = filledImage(64, flat);
        filterBlur(bright, opWith({{0, radius}, {3, 32}}));
        // Each of the 2j truncated weights loses less than 1 of the 256, and each pass's >> 8
        // less than 1 more: a pass keeps at least v (255 - 2j) / 256 - 1.
        const auto taps =
            static_cast<std::uint32_t>(referenceBlurWeights(static_cast<std::int32_t>(radius) / 4, 16).size());
        // Lower bound for one pass, applied twice below because the row and column passes each
        // lose up to this much.
        const auto darkened = [taps](std::uint32_t v) { return v * (255 - taps) / 256 - 1; };
        for (int b = 0; b < 4; ++b) {
            const std::uint32_t v = byteOf(flat, b);
            const std::uint32_t same = byteOf(kept[100], b);
            EXPECT_LE(same, v) << radius;
            EXPECT_GE(same, darkened(darkened(v))) << radius;
            const std::uint32_t fourTimes = byteOf(bright[100], b);
            // The flat bytes are 10, 40, 70 and 200, so 4v is 40, 160, 280 and 800. The first two
            // are checked near 4v. 280 falls in the 256..300 gap and is not checked, because
            // truncation may or may not bring it under 255. 800 must clip to 255.
            if (4 * v <= 255) {
                EXPECT_NEAR(fourTimes, 4 * v, v / 2 + 1) << radius;
            } else if (4 * v > 300) {
                EXPECT_EQ(fourTimes, 255u) << radius;
            }
        }
        // A flat input has to stay flat, as every pixel sees the same wrapped neighbourhood.
        EXPECT_TRUE(std::all_of(kept.begin(), kept.end(), [&](std::uint32_t p) { return p == kept[0]; }));
    }
}

TEST_F(Filters, BlurWrapsADotAcrossTheEdges) {
    useSize(16);
    Image image = filledImage(16, 0);
    // A single white dot at the corner, so any non-zero pixel on the far edges shows the taps
    // wrapped.
    pixelAt(image, 16, 0, 0) = 0xFFFFFFFFu;
    filterBlur(image, opWith({{0, 256}, {3, 16}}));  // r = 16: deviation of two pixels
    const std::uint32_t right = pixelAt(image, 16, 1, 0);
    EXPECT_NE(right, 0u);
    EXPECT_EQ(pixelAt(image, 16, 15, 0), right) << "offsets -1 and +1 carry the same weight";
    EXPECT_EQ(pixelAt(image, 16, 0, 15), pixelAt(image, 16, 0, 1));
    // The opposite corner gets the dot only through a wrap in both passes.
    EXPECT_NE(pixelAt(image, 16, 15, 15), 0u);
    // Eight pixels away in both axes at deviation two, the weights and the two >> 8 steps leave
    // nothing.
    EXPECT_EQ(pixelAt(image, 16, 8, 8), 0u);
}

// Each packed ISA at or below bestBlurIsa() must reproduce the plain pass exactly, for both axes,
// on random weights and images. ISAs above it are skipped, relying on the enum's order.
TEST(BlurPasses, PackedVersionsMatchPlainOnRandomImagesAndWeights) {
    TestRandom random{99};
    const std::int32_t sizes[] = {8, 16, 32, 512};
    const std::size_t tapCounts[] = {2, 10, 124};
    for (const std::int32_t size : sizes) {
        for (const std::size_t taps : tapCounts) {
            std::vector<std::int32_t> weights(taps);
            // An arithmetic shift by 0..30 of a random signed word gives weights from full 32-bit
            // magnitudes down to small ones, both signs included, so masking and saturation are
            // exercised.
            for (std::int32_t& w : weights) w = static_cast<std::int32_t>(random.next()) >> random.below(31);
            // The seed is forced odd because a xorshift state of 0 stays 0 and would yield an
            // all-zero image.
            const Image source = noiseImage(size, random.next() | 1u);
            for (const blur::BlurAxis axis : {blur::BlurAxis::rows, blur::BlurAxis::columns}) {
                Image plain(source.size());
                blur::blurPassPlain(source.data(), plain.data(), size, weights, axis);
                for (const blur::BlurIsa isa : {blur::BlurIsa::sse2, blur::BlurIsa::avx2}) {
                    if (isa > blur::bestBlurIsa()) continue;
                    Image packed(source.size());
                    blur::blurPass(source.data(), packed.data(), size, weights, axis, isa);
                    EXPECT_TRUE(plain == packed) << size << " " << taps << " isa " << static_cast<int>(isa);
                }
            }
        }
    }
}

// ---- TEX_INVERT -------------------------------------------------------------------------------

TEST_F(Filters, InvertComplementsEveryByteAndTwiceRestoresTheImage) {
    useSize(2);
    // Each word is complemented bitwise, alpha included: 0x12345678 becomes 0xEDCBA987.
    Image image = {0x00000000u, 0x12345678u, 0xFF00FF00u, 0x80808080u};
    filterInvert(image, Operation{});
    EXPECT_EQ(image, (Image{0xFFFFFFFFu, 0xEDCBA987u, 0x00FF00FFu, 0x7F7F7F7Fu}));

    useSize(256);
    const Image source = noiseImage(256, 3);
    image = source;
    filterInvert(image, Operation{});
    EXPECT_EQ(image[1000], ~source[1000]);
    filterInvert(image, Operation{});
    // Complement is its own inverse, so two inverts must restore every word.
    EXPECT_TRUE(image == source);
}

TEST(FilterKernels, PackedMatchesPlainOnRandomData) {
    TestRandom random{7};
    // The lengths mix multiples and non-multiples of four, from a single word up to 4096. This
    // checks packed loops on partial tails.
    for (const std::size_t length :
         {std::size_t{1}, std::size_t{3}, std::size_t{4}, std::size_t{61}, std::size_t{4096}}) {
        // A 64 × 64 noise image holds 4096 words, enough for the longest span taken below.
        const Image source = noiseImage(64, random.next() | 1u);
        const std::span<const std::uint32_t> input(source.data(), length);
        Image plain(input.begin(), input.end()), packed = plain;
        filter::invertPlain(plain);
        filter::invertPacked(packed);
        EXPECT_EQ(plain, packed);
        for (int round = 0; round < 8; ++round) {
            // Independent random factors in 0..255 for each byte.
            const filter::ByteFactors factors = {random.next() & 255u, random.next() & 255u, random.next() & 255u,
                                                 random.next() & 255u};
            plain.assign(input.begin(), input.end());
            packed = plain;
            filter::scaleBytesPlain(plain, factors);
            filter::scaleBytesPacked(packed, factors);
            EXPECT_EQ(plain, packed) << length;
        }
    }
}

TEST(FilterKernels, NormalColourPairMatchesOnePixelAtATime) {
    TestRandom random{13};
    const float infinity = std::numeric_limits<float>::infinity();
    // The values cover signed zeros, huge, infinite and NaN strengths, so the pair path must agree
    // with the single path even where the arithmetic overflows or produces NaN.
    for (const float p0 : {10.0f, 0.0f, -0.0f, 3.7f, -250.0f, 1.0e6f, 3.0e38f, infinity, kNaN}) {
        // The division happens in float and is then widened, so the scale carries float rounding.
        const double scale = p0 / 10.0f;
        for (int i = 0; i < 20000; ++i) {
            const filter::NormalHeights a{random.next() & 255u, random.next() & 255u, random.next() & 255u};
            const filter::NormalHeights b{random.next() & 255u, random.next() & 255u, random.next() & 255u};
            std::uint32_t pair[2];
            filter::normalColourPair(a, b, scale, pair);
            // ASSERT stops at the first mismatch, avoiding 20000 repeated failures.
            ASSERT_EQ(pair[0], filter::normalColour(a, scale)) << p0;
            ASSERT_EQ(pair[1], filter::normalColour(b, scale)) << p0;
        }
    }
}

// ---- TEX_CONTRAST -----------------------------------------------------------------------------

TEST_F(Filters, ContrastScalesAboutTheChannelMeansAndSetsAlphaToTheColourMean) {
    // Means of the 2 x 2 image: blue 100 / 4 = 25, green 100, red 510 / 4 = 127.
    const Image source = {word(10, 100, 0, 7), word(20, 100, 255, 7), word(30, 100, 0, 7), word(40, 100, 255, 7)};
    struct Case {
        float bright, contrast;  // p0, p3
        Image expected;
        const char* what;
    };
    // Brightness p0 - 128 is added to each colour byte, which is then scaled about the source
    // mean. For the third case, blue 10 gives (10 + 20 - 25) × 2 + 25 = 35, and alpha is the mean
    // of the new colours: (35 + 140 + 0) / 3 = 58.
    const Case cases[] = {
        {128,
         191,
         {word(10, 100, 0, 36), word(20, 100, 255, 125), word(30, 100, 0, 43), word(40, 100, 255, 131)},
         "contrast 1 keeps the colours"},
        {128,
         155,
         {word(16, 100, 46, 54), word(22, 100, 208, 110), word(28, 100, 46, 58), word(34, 100, 208, 114)},
         "divisor 200; -9.6 truncates to -9, not -10"},
        {148,
         223,
         {word(35, 140, 0, 58), word(55, 140, 255, 150), word(75, 140, 0, 71), word(95, 140, 255, 163)},
         "brightness +20 and contrast 2, limited to 0..255"},
        {128,
         255,
         {word(0, 100, 0, 33), word(0, 100, 255, 118), word(255, 100, 0, 118), word(255, 100, 255, 203)},
         "p3 = 255 divides by 2, not by 0"},
    };
    for (const Case& c : cases) {
        // The means come from this 2 × 2 source, so every case resets the size.
        useSize(2);
        Image image = source;
        filterContrast(image, opWith({{0, c.bright}, {3, c.contrast}}));
        EXPECT_EQ(image, c.expected) << c.what;
    }
}

TEST_F(Filters, ContrastOneKeepsAnyImagesColours) {
    useSize(64);
    const Image source = noiseImage(64, 11);
    Image image = source;
    filterContrast(image, opWith({{0, 128}, {3, 191}}));
    for (std::size_t i = 0; i < image.size(); ++i) {
        // Alpha becomes the truncated mean of the new blue, green and red. With contrast 1 those
        // equal the source bytes: 10, 100, 0 gives 36.
        const std::uint32_t mean = (byteOf(source[i], 0) + byteOf(source[i], 1) + byteOf(source[i], 2)) / 3;
        ASSERT_EQ(image[i], (source[i] & 0x00FFFFFFu) | (mean << 24)) << i;
    }
}

TEST_F(Filters, ContrastOnOnePixelDividesTheSumsByFour) {
    // W = 1 has workLog2 1, so the means are the bytes shifted right by 2.
    useSize(1);
    Image image = {word(100, 8, 40, 0)};
    filterContrast(image, opWith({{0, 128}, {3, 223}}));
    // Blue 100 has mean 25, so (100 - 25) × 2 + 25 = 175. Green and red likewise give 14 and 70.
    // Alpha is (175 + 14 + 70) / 3 = 86.
    EXPECT_EQ(image[0], word(175, 14, 70, 86));
}

// ---- TEX_TINT ---------------------------------------------------------------------------------

TEST_F(Filters, TintScalesEachByteByItsFactorIn128ths) {
    struct Case {
        float red, green, blue;  // p0, p1, p2
        std::uint32_t input, expected;
        const char* what;
    };
    // Each factor is 128 plus the truncated parameter, kept to its low byte: 128 + 159 = 287 wraps
    // to 31. The alpha factor is the truncated mean of the three, so (128 + 128 + 31) / 3 = 95.
    // Bytes then become byte × factor >> 7 clipped to 255, for example 200 × 31 >> 7 = 48.
    const Case cases[] = {
        {0, 0, 0, word(200, 100, 50, 255), word(200, 100, 50, 255), "factor 128 everywhere keeps the image"},
        {-0.9f, 0.9f, 0, word(200, 100, 50, 255), word(200, 100, 50, 255), "parameters truncate toward zero"},
        {0, 0, 159, word(200, 100, 50, 255), word(48, 100, 50, 189), "p2 = 159 wraps to blue factor 31; alpha 95"},
        {127, 0, 0, word(10, 20, 200, 100), word(10, 20, 255, 132), "red factor 255 saturates; alpha factor 170"},
        {0, -128, 0, word(200, 100, 50, 255), word(200, 0, 50, 169), "factor 0 clears green; alpha factor 85"},
        {300, kNaN, -300, word(200, 100, 50, 255), word(131, 100, 67, 255), "factors 172, 128, 84"},
    };
    for (const Case& c : cases) {
        useSize(1);
        Image image = {c.input};
        filterTint(image, opWith({{0, c.red}, {1, c.green}, {2, c.blue}}));
        EXPECT_EQ(image[0], c.expected) << std::hex << image[0] << " " << c.what;
    }
}

TEST_F(Filters, TintTreatsEveryPixelOfALargeImageAlike) {
    useSize(256);
    const Image source = noiseImage(256, 23);
    Image image = source;
    // Alpha factor (228 + 100 + 168) / 3 truncates to 165.
    filterTint(image, opWith({{0, 100}, {1, -28}, {2, 40}}));  // factors 228, 100, 168; alpha 165
    // Listed in byte order, blue first, so index b matches byteOf.
    const std::uint32_t factors[4] = {168, 100, 228, 165};
    for (std::size_t i = 0; i < image.size(); ++i) {
        std::uint32_t expected = 0;
        // Clip to 255 only after the >> 7; a product of up to 255 × 255 fits in 32 bits.
        for (int b = 0; b < 4; ++b) expected |= std::min(255u, (byteOf(source[i], b) * factors[b]) >> 7) << (8 * b);
        ASSERT_EQ(image[i], expected) << i;
    }
}

// ---- TEX_EMBOSS -------------------------------------------------------------------------------

TEST_F(Filters, EmbossOfAFlatImageIs128InEveryByte) {
    useSize(32);
    // With equal neighbours every difference is zero, so every byte, alpha included, becomes 128.
    Image image = filledImage(32, 0x12345678u);
    filterEmboss(image, Operation{});
    EXPECT_TRUE(std::all_of(image.begin(), image.end(), [](std::uint32_t p) { return p == 0x80808080u; }));
}

TEST_F(Filters, EmbossTakesRightMinusLeftColumnsWithBordersRepeated) {
    useSize(4);
    // Columns 100, 90, 60, 0 in every byte: 128 + 3 x (right - left), limited to 0..255.
    Image image;
    for (int y = 0; y < 4; ++y)
        for (const std::uint32_t v : {100u, 90u, 60u, 0u}) image.push_back(v * 0x01010101u);
    filterEmboss(image, Operation{});
    for (int y = 0; y < 4; ++y) {
        // 128 + 3 × (90 - 100) = 98; column 1 gives 128 + 3 × (60 - 100) = 8, and columns 2 and 3
        // fall below 0 and clip.
        EXPECT_EQ(pixelAt(image, 4, 0, y), 98u * 0x01010101u);  // left border repeats column 0
        EXPECT_EQ(pixelAt(image, 4, 1, y), 8u * 0x01010101u);
        EXPECT_EQ(pixelAt(image, 4, 2, y), 0u);
        EXPECT_EQ(pixelAt(image, 4, 3, y), 0u);  // right border repeats column 3, no wrap to column 0
    }

    // A dot in the corner: the border row counts twice for row 0, and nothing wraps.
    image = filledImage(4, 0);
    pixelAt(image, 4, 0, 0) = 10u * 0x01010101u;
    filterEmboss(image, Operation{});
    // Each output sums right minus left over rows y - 1 to y + 1, with border rows repeated. At
    // (0,0) row 0 stands in for the missing row above, so it counts twice: 128 + 2 × (0 - 10) =
    // 108. At (0,1) row 0 counts once, giving 118.
    const std::uint32_t expected[4][4] = {
        {108, 108, 128, 128},
        {118, 118, 128, 128},
        {128, 128, 128, 128},
        {128, 128, 128, 128},
    };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(pixelAt(image, 4, x, y), expected[y][x] * 0x01010101u) << x << "," << y;
}

// ---- TEX_GLOW ---------------------------------------------------------------------------------

TEST_F(Filters, GlowFallsOffWithTheSquaredDistanceFromTheCentre) {
    useSize(8);  // half 4, R2 16
    struct Case {
        float falloff;  // p3
        std::int32_t x, y;
        std::uint32_t expected;
    };
    // The expected colours fit t = 1 - (p3 / 100) × d² / 16. With p3 = 400, one pixel from the
    // centre gives the same 0.75 that p3 = 100 gives at two pixels. The colour is 200, 100, 40 as
    // 0xC86428, with alpha 0.
    const Case cases[] = {
        {100, 4, 4, 0x00C86428u},                           // centre: the colour itself
        {100, 5, 4, 0x00BB5D25u},                           // t = 15/16: 187.5, 93.75, 37.5 truncated
        {100, 2, 4, 0x00964B1Eu},                           // t = 0.75
        {100, 6, 6, 0x00643214u},                           // t = 0.5
        {100, 0, 4, 0x00000000u},                           // t = 0 at distance half
        {100, 0, 0, 0x00000000u},                           // t limited to 0
        {400, 5, 4, 0x00964B1Eu},                           // larger p3, smaller spot
        {400, 6, 4, 0x00000000u},  {0, 0, 0, 0x00C86428u},  // p3 = 0: the colour everywhere
        {-100, 0, 0, 0x00C86428u},                          // t limited to 1
    };
    for (const Case& c : cases) {
        // A noise input shows the glow replaces pixels instead of blending with them: the centre
        // comes out exactly the colour.
        Image image = noiseImage(8, 1);
        filterGlow(image, opWith({{0, 200}, {1, 100}, {2, 40}, {3, c.falloff}}));
        EXPECT_EQ(pixelAt(image, 8, c.x, c.y), c.expected) << c.falloff << " " << c.x << "," << c.y;
    }
}

TEST_F(Filters, GlowColoursSpillIntoTheNeighbouringBytes) {
    useSize(8);
    struct Case {
        float red, green, blue;
        std::uint32_t expected;
    };
    // The channels are shifted into place without masking, so red 300 (0x12C) reaches into alpha,
    // and a blue of -1 fills all 32 bits.
    const Case cases[] = {
        {300, 0, 0, 0x012C0000u},  // red 300 reaches the alpha byte
        {0, 256, 0, 0x00010000u},  // green 256 becomes red 1
        {0, 0, -1, 0xFFFFFFFFu},   // a negative blue sets every higher bit
        {10.9f, 20.9f, 30.9f, 0x000A141Eu},
    };
    for (const Case& c : cases) {
        Image image = filledImage(8, 0);
        filterGlow(image, opWith({{0, c.red}, {1, c.green}, {2, c.blue}, {3, 0}}));
        EXPECT_EQ(image[0], c.expected) << std::hex << image[0];
        // With p3 = 0 the first and last pixels get the same colour.
        EXPECT_EQ(image[63], c.expected);
    }
}

// ---- TEX_NORMALMAP ----------------------------------------------------------------------------

TEST_F(Filters, NormalMapOfAFlatImageFacesOutAndKeepsAlpha) {
    useSize(16);
    Image image = noiseImage(16, 9);
    // The height is the blue byte, set to 77 everywhere; the other bytes stay random to show they
    // are ignored.
    for (std::uint32_t& p : image) p = (p & 0xFFFFFF00u) | 77u;  // flat blue, anything else
    const Image source = image;
    filterNormalMap(image, opWith({{0, 50}}));
    // A flat height has slopes 0 and n = 1: green 128, red 255 - 128 = 127, blue 127 + 128 = 255.
    // Alpha is kept from the source.
    for (std::size_t i = 0; i < image.size(); ++i) ASSERT_EQ(image[i], (source[i] & 0xFF000000u) | 0x007F80FFu) << i;
}

TEST_F(Filters, NormalMapSlopesWrapToTheFirstColumnAndRow) {
    // s = 1 and a step of 255 gives a slope of exactly 1: n = sqrt(2), 127 / n + 128 = 217.8.
    useSize(4);
    Image image = filledImage(4, 0xFF000000u);
    for (int y = 0; y < 4; ++y) pixelAt(image, 4, 0, y) |= 255u;
    filterNormalMap(image, opWith({{0, 10}}));
    for (int y = 0; y < 4; ++y) {
        // Column 0 has height 1 and its right neighbour 0, so dx = 1. Red is 255 - trunc(-127 / √2
        // + 128) = 255 - 38, and blue is trunc(127 / √2 + 128) = 217 = 0xD9.
        EXPECT_EQ(pixelAt(image, 4, 0, y), 0xFFD980D9u);  // falls to the right: red 255 - 38
        EXPECT_EQ(pixelAt(image, 4, 1, y), 0xFF7F80FFu);
        // Column 3's right neighbour wraps to column 0, so dx = -1 and red is 255 - 217 = 38.
        EXPECT_EQ(pixelAt(image, 4, 3, y), 0xFF2680D9u);  // rises into column 0: red 255 - 217
    }
    image = filledImage(4, 0);
    for (int x = 0; x < 4; ++x) pixelAt(image, 4, x, 0) = 255u;
    filterNormalMap(image, opWith({{0, 10}}));
    // Row 0 has height 1 above a row of 0, so dy = 1 and green is 217. dx is 0 along the row, so
    // red stays 127.
    EXPECT_EQ(pixelAt(image, 4, 2, 0), 0x007FD9D9u);  // green 217
    EXPECT_EQ(pixelAt(image, 4, 2, 1), 0x007F80FFu);
    EXPECT_EQ(pixelAt(image, 4, 2, 3), 0x007F26D9u);  // green 38: rises into row 0
}

// The documented per-pixel steps: 32-bit floats where named, double between.
std::uint32_t referenceNormal(std::uint32_t pixel, std::uint32_t right, std::uint32_t down, float p0) {
    // s, k, the heights and the slopes are each rounded to float. Mixed products are done in
    // double, as the casts spell out.
    const float s = p0 / 10;
    const float k = 0.003921569f;
    const float h = static_cast<float>((pixel & 255) * k);
    const float hx = static_cast<float>((right & 255) * k);
    const float hy = static_cast<float>((down & 255) * k);
    const float dx = static_cast<float>((static_cast<double>(h) - hx) * s);
    const float dy = static_cast<float>((static_cast<double>(h) - hy) * s);
    const float n = static_cast<float>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy + 1));
    // Through float, then a signed int, truncation goes toward zero. The later & 255 keeps only
    // the low byte, so results beyond 0..255 wrap instead of clipping.
    const auto trunc = [](double v) {
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<float>(v)));
    };
    const std::uint32_t green = trunc(dy / static_cast<double>(n) * 127 + 128) & 255;
    // Red is 255 minus the value for -dx, so red falls when the height drops to the right.
    const std::uint32_t red = (255 - trunc(-dx / static_cast<double>(n) * 127 + 128)) & 255;
    const std::uint32_t blue = trunc(1 / static_cast<double>(n) * 127 + 128) & 255;
    return (pixel & 0xFF000000u) | (red << 16) | (green << 8) | blue;
}

TEST_F(Filters, NormalMapMatchesTheDocumentedStepsOnRandomHeights) {
    // Strengths include a negative and a fractional one, so the slopes flip sign and shrink.
    for (const float strength : {10.0f, 37.0f, -250.0f, 0.5f}) {
        useSize(32);
        const Image source = noiseImage(32, 31);
        Image image = source;
        filterNormalMap(image, opWith({{0, strength}}));
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const std::uint32_t expected =
                    referenceNormal(source[static_cast<std::size_t>(y * 32 + x)],
                                    source[static_cast<std::size_t>(y * 32 + (x + 1) % 32)],
                                    source[static_cast<std::size_t>(((y + 1) % 32) * 32 + x)], strength);
                ASSERT_EQ(pixelAt(image, 32, x, y), expected) << strength << " " << x << "," << y;
            }
        }
    }
}

}  // namespace
}  // namespace orvane
