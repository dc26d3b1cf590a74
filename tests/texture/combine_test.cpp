// The combine modes: every mode on every pair of byte values in every byte lane against a
// plain per-byte reference written from the mode table, hand-worked cases for the odd modes,
// modes 12-255, and the workPixels bound.
#include <cstdint>
#include <span>
#include <vector>

#include <gtest/gtest.h>

#include "core_test_support.h"
#include "texture/texture_ops.h"
#include "texture/texture_work.h"

namespace orvane {
namespace {

using test::imageOf;
using Combine = test::TextureCoreTest;

// The mode table, one byte at a time, in plain int arithmetic.
int referenceByte(int mode, int d, int s) {
    switch (mode) {
    case BLEND_OR: return d | s;
    case BLEND_XOR: return d ^ s;
    case BLEND_AND: return d & s;
    case BLEND_ADD: return d + s > 255 ? 255 : d + s;
    case BLEND_SUB: return d - s < 0 ? 0 : d - s;
    case BLEND_PRODUCT: {
        const int p = d * s;
        if (p <= 255) return p;
        return p <= 32767 ? 255 : 0;
    }
    case BLEND_AVG: return (d + s) / 2;
    case BLEND_MIN: return d < s ? d : s;
    case BLEND_MAX: return d > s ? d : s;
    case BLEND_INV_PRODUCT: return ((255 - (255 - d) * (255 - s)) % 256 + 256) % 256;
    case BLEND_INV_QUOTIENT: return d == 0 ? d : 255 - (255 - s) / d;
    case BLEND_QUOTIENT: return d == 255 ? d : s / (255 - d);
    default: return d;
    }
}

std::uint32_t referenceWord(int mode, std::uint32_t d, std::uint32_t s) {
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int byte = referenceByte(mode, static_cast<int>(d >> shift & 255u), static_cast<int>(s >> shift & 255u));
        result |= static_cast<std::uint32_t>(byte) << shift;
    }
    return result;
}

// A 256 x 256 image pair that holds every (d, s) pair of bytes in each of the four lanes, each
// lane in a different order, so a carry or borrow between lanes would show. Combined whole, it
// runs the vectorised blocks; one pixel at a time (working size 1), the plain per-byte rules.
TEST_F(Combine, EveryModeMatchesTheTableOnEveryBytePairInEveryLane) {
    std::vector<std::uint32_t> destination(65536), source(65536);
    for (std::uint32_t i = 0; i < 65536; ++i) {
        const std::uint32_t lo = i & 255u, hi = i >> 8;
        destination[i] = lo | hi << 8 | (lo ^ 0xA5u) << 16 | (255u - hi) << 24;
        source[i] = hi | lo << 8 | (hi ^ 0xA5u) << 16 | (255u - lo) << 24;
    }
    for (int mode = 0; mode < BLEND_MODE_COUNT; ++mode) {
        SCOPED_TRACE(mode);
        std::vector<std::uint32_t> image = destination;
        setWorkingSize(256);
        combineLayer(image, source, static_cast<std::uint8_t>(mode));
        std::vector<std::uint32_t> onePixel = destination;
        setWorkingSize(1);
        for (std::size_t i = 0; i < onePixel.size(); ++i)
            combineLayer(std::span(onePixel).subspan(i, 1), std::span(source).subspan(i, 1),
                         static_cast<std::uint8_t>(mode));
        EXPECT_EQ(onePixel, image);
        int wrong = 0;
        for (std::size_t i = 0; i < image.size() && wrong < 5; ++i) {
            const std::uint32_t expected = referenceWord(mode, destination[i], source[i]);
            if (image[i] != expected) {
                ++wrong;
                ADD_FAILURE() << std::hex << "d " << destination[i] << " s " << source[i] << ": got " << image[i]
                              << ", want " << expected;
            }
        }
    }
}

TEST_F(Combine, HandWorkedCases) {
    const struct {
        std::uint8_t mode;
        std::uint8_t d, s, expected;
    } cases[] = {
        {BLEND_ADD, 200, 100, 255},
        {BLEND_SUB, 10, 50, 0},  // the source from the image, never the reverse
        {BLEND_SUB, 50, 10, 40},
        {BLEND_PRODUCT, 16, 16, 255},  // 256: saturates
        {BLEND_PRODUCT, 255, 255, 0},  // 65025: negative in 16 bits
        {BLEND_PRODUCT, 3, 50, 150},
        {BLEND_PRODUCT, 128, 255, 255},  // 32640: still below 32768
        {BLEND_PRODUCT, 130, 253, 0},    // 32890
        {BLEND_AVG, 255, 0, 127},
        {BLEND_INV_PRODUCT, 100, 200, 178},  // 255 - 155 * 55 = -8270 = 178 modulo 256
        {BLEND_INV_PRODUCT, 255, 0, 255},
        {BLEND_INV_QUOTIENT, 0, 99, 0},
        {BLEND_INV_QUOTIENT, 2, 55, 155},  // 255 - 200 / 2
        {BLEND_QUOTIENT, 255, 3, 255},
        {BLEND_QUOTIENT, 250, 12, 2},  // 12 / 5
        {BLEND_QUOTIENT, 254, 200, 200},
    };
    setWorkingSize(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.mode) << ": " << int(c.d) << ", " << int(c.s));
        std::vector<std::uint32_t> image{c.d * 0x01010101u};
        const std::vector<std::uint32_t> layer{c.s * 0x01010101u};
        combineLayer(image, layer, c.mode);
        EXPECT_EQ(image[0], c.expected * 0x01010101u);
    }
}

TEST_F(Combine, ModesTwelveAndAboveAndWordsPastWorkPixelsAreUntouched) {
    setWorkingSize(2);
    const std::vector<std::uint32_t> layer = imageOf(4, 0xFFFFFFFFu);
    for (const int mode : {12, 13, 128, 255}) {
        std::vector<std::uint32_t> image = imageOf(2, 0x12345678u);
        combineLayer(image, layer, static_cast<std::uint8_t>(mode));
        EXPECT_EQ(image, imageOf(2, 0x12345678u)) << mode;
    }
    // A 2 x 2 working size combines 4 words, whatever the buffers' lengths.
    std::vector<std::uint32_t> image(9, 0x10101010u);
    combineLayer(image, std::vector<std::uint32_t>(9, 0x01010101u), BLEND_ADD);
    EXPECT_EQ(image, (std::vector<std::uint32_t>{0x11111111u, 0x11111111u, 0x11111111u, 0x11111111u, 0x10101010u,
                                                 0x10101010u, 0x10101010u, 0x10101010u, 0x10101010u}));
}

}  // namespace
}  // namespace orvane
