// The texture generators, called directly on a layer of their own: colour packing with spill,
// the rectangle's clipping, the disc and its anti-aliased rim, checker bands, plasma values,
// noise and dots sequences, and the clouds lattice with its use of the texture random sequence.
// Expected values are worked out by hand or from the documented formulas in plain per-pixel
// form here, never by calling the generators' own helpers.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "texture/texture_ops.h"
#include "texture/texture_work.h"

namespace orvane {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

using Generator = void (*)(TexturePixels, const Operation&);
using Layer = std::vector<std::uint32_t>;

using Params = std::vector<std::pair<int, float>>;  // parameter index, value

Operation opWith(const Params& params) {
    Operation op;
    for (const auto& [index, value] : params) op.setParam(index, value);
    return op;
}

// The generators share the process's working state; each test leaves its scalars as it found
// them (the random sequence included).
class Generators : public ::testing::Test {
protected:
    void SetUp() override { saved_ = textureWork(); }
    void TearDown() override {
        TextureWork& work = textureWork();
        work.workSize = saved_.workSize;
        work.workPixels = saved_.workPixels;
        work.workBytes = saved_.workBytes;
        work.workInvSize = saved_.workInvSize;
        work.workLog2 = saved_.workLog2;
        work.smooth = saved_.smooth;
        work.edgeMode = saved_.edgeMode;
        work.textureSeed = saved_.textureSeed;
    }

    // Draws into a fresh zero layer of size x size words, as the dispatcher hands it over.
    static Layer draw(Generator generate, std::int32_t size, const Operation& op, bool smooth = false) {
        setWorkingSize(size);
        textureWork().smooth = smooth;
        Layer layer(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), 0u);
        generate(layer, op);
        return layer;
    }

private:
    struct Scalars {
        std::int32_t workSize, workPixels, workBytes;
        float workInvSize;
        std::uint8_t workLog2;
        bool smooth;
        std::uint8_t edgeMode;
        std::int32_t textureSeed;
        Scalars& operator=(const TextureWork& w) {
            workSize = w.workSize;
            workPixels = w.workPixels;
            workBytes = w.workBytes;
            workInvSize = w.workInvSize;
            workLog2 = w.workLog2;
            smooth = w.smooth;
            edgeMode = w.edgeMode;
            textureSeed = w.textureSeed;
            return *this;
        }
    } saved_{};
};

std::uint32_t at(const Layer& layer, std::int32_t size, std::int32_t x, std::int32_t y) {
    return layer[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)];
}

// ---- colour words ---------------------------------------------------------------------------

TEST_F(Generators, FillPacksAlphaRedGreenBlueAndLetsOutOfRangeComponentsSpill) {
    struct Case {
        float red, green, blue, alpha;
        std::uint32_t word;
    };
    const Case cases[] = {
        {255, 0, 0, 255, 0xFFFF0000u},            // opaque red
        {1, 2, 3, 4, 0x04010203u},                // byte order A R G B
        {1.9f, 2.99f, -0.5f, 4.5f, 0x04010200u},  // truncation toward zero
        {0, 0, 256, 0, 0x00000100u},              // blue 256 spills into green
        {0, 0x1FF, 0, 0, 0x0001FF00u},            // green 511 spills into red
        {0, 0, -1, 0, 0xFFFFFFFFu},               // a negative component sets every higher bit
        {0, 0, 0, 256, 0x00000000u},              // alpha 256 shifts out of the word
    };
    for (const Case& c : cases) {
        const Layer layer = draw(generateFill, 16, opWith({{0, c.red}, {1, c.green}, {2, c.blue}, {3, c.alpha}}));
        EXPECT_EQ(std::count(layer.begin(), layer.end(), c.word), 256) << std::hex << c.word;
    }
}

// ---- rectangle ------------------------------------------------------------------------------

TEST_F(Generators, RectCoversItsScaledBoxClippedAtTheRightAndBottom) {
    struct Case {
        std::int32_t size;
        float p0, p1, p3, p4;
        std::int32_t x0, y0, cols, rows;  // cols = 0: nothing drawn
        const char* what;
    };
    const Case cases[] = {
        {256, 0, 0, 255, 255, 0, 0, 256, 256, "whole layer"},
        {256, 0, 0, 127, 255, 0, 0, 128, 256, "left half"},
        {512, 10, 20, 5, 7, 20, 40, 12, 16, "256ths scale to 512"},
        {256, 10.9f, 20.2f, 5.7f, 7.1f, 10, 20, 6, 8, "parameters truncated"},
        {256, 200, 250, 100, 20, 200, 250, 56, 6, "clipped at right and bottom"},
        {256, 10, 20, 5, -2, 10, 20, 6, 236, "height below -1 reaches the bottom"},
        {256, 10, 20, -5, 3, 10, 20, 246, 4, "width below -1 reaches the right edge"},
        {256, 10, 20, 5, -1, 0, 0, 0, 0, "height -1 scales to 0"},
        {128, 10, 20, 0, 0, 0, 0, 0, 0, "one 256th is 0 pixels at 128"},
        {256, 256, 0, 10, 10, 0, 0, 0, 0, "corner at W"},
        {256, 0, -1, 10, 10, 0, 0, 0, 0, "negative corner"},
    };
    for (const Case& c : cases) {
        const Operation op = opWith({{0, c.p0}, {1, c.p1}, {3, c.p3}, {4, c.p4}, {6, 0x12}, {7, 0x34}, {8, 0x56}});
        const Layer layer = draw(generateRect, c.size, op);
        std::int64_t wrong = 0;
        for (std::int32_t y = 0; y < c.size; ++y)
            for (std::int32_t x = 0; x < c.size; ++x) {
                const bool inside = x >= c.x0 && x < c.x0 + c.cols && y >= c.y0 && y < c.y0 + c.rows;
                wrong += at(layer, c.size, x, y) != (inside ? 0x12123456u : 0u);  // alpha = red
            }
        EXPECT_EQ(wrong, 0) << c.what;
    }
}

// ---- disc -----------------------------------------------------------------------------------

TEST_F(Generators, DiscDrawsPixelsStrictlyInsideTheRadiusWithoutWrapping) {
    const Operation centred = opWith({{0, 128}, {1, 128}, {3, 10}, {6, 200}, {7, 100}, {8, 50}});
    const std::uint32_t colour = (116u << 24) | (200u << 16) | (100u << 8) | 50u;  // alpha 350 / 3
    const Layer layer = draw(generateDisc, 256, centred);
    EXPECT_EQ(at(layer, 256, 128, 128), colour);
    EXPECT_EQ(at(layer, 256, 137, 132), colour);  // d^2 = 97: rim, hard without smoothing
    EXPECT_EQ(at(layer, 256, 138, 128), 0u);      // d^2 = 100 is not inside
    EXPECT_EQ(at(layer, 256, 134, 136), 0u);      // d^2 = 36 + 64 = 100
    EXPECT_EQ(std::count(layer.begin(), layer.end(), colour), 305);

    // At the corner only the quarter inside the layer is drawn; nothing wraps to the far edges.
    const Layer corner = draw(generateDisc, 256, opWith({{3, 10}, {6, 200}, {7, 100}, {8, 50}}));
    EXPECT_EQ(std::count(corner.begin(), corner.end(), colour), 86);
    EXPECT_EQ(at(corner, 256, 255, 0), 0u);
    EXPECT_EQ(at(corner, 256, 0, 255), 0u);
}

TEST_F(Generators, SmoothDiscScalesRimPixelsByTheirDistanceToTheRadius) {
    // Red 200.6: the flat colour truncates it, the rim rounds it after scaling.
    const Operation centred = opWith({{0, 128}, {1, 128}, {3, 10}, {6, 200.6f}, {7, 100}, {8, 50}});
    const Layer layer = draw(generateDisc, 256, centred, true);
    // d^2 = 97 > 81: k = 10 - sqrt(97) = 0.15114...; 116k = 17.53, 200.6k = 30.32, 100k = 15.11,
    // 50k = 7.56.
    EXPECT_EQ(at(layer, 256, 137, 132), (18u << 24) | (30u << 16) | (15u << 8) | 8u);
    // d^2 = 81 is not beyond (r - 1)^2: the flat colour, alpha trunc(350.6 / 3).
    EXPECT_EQ(at(layer, 256, 137, 128), (116u << 24) | (200u << 16) | (100u << 8) | 50u);
    EXPECT_EQ(at(layer, 256, 138, 128), 0u);
}

TEST_F(Generators, DiscWithoutRadiusOrWithANegativeOneDrawsNothing) {
    for (float radius : {0.0f, -1.0f, -64.0f}) {
        const Layer layer = draw(generateDisc, 256, opWith({{0, 128}, {1, 128}, {3, radius}, {6, 255}}));
        EXPECT_EQ(std::count(layer.begin(), layer.end(), 0u), 65536) << radius;
    }
}

// ---- checker --------------------------------------------------------------------------------

TEST_F(Generators, CheckerCellsCountFromTheOriginAndKeepWithinOneToW) {
    struct Case {
        std::int32_t size;
        float p0, p1;
        std::int32_t x, y;
        bool white;
    };
    const Case cases[] = {
        // p0 = 255, p1 = 6: bands 6 rows high, a 1-pixel column of the opposite colour at x = 255.
        {256, 255, 6, 0, 0, false},
        {256, 255, 6, 254, 5, false},
        {256, 255, 6, 255, 5, true},
        {256, 255, 6, 0, 6, true},
        {256, 255, 6, 255, 6, false},
        {256, 255, 6, 100, 17, false},  // rows 12-17: third band
        {256, 255, 6, 100, 18, true},
        // 0 raised to 1 pixel; 300 (beyond W) lowered to W: columns alternate, rows never do.
        {256, 0, 300, 0, 200, false},
        {256, 0, 300, 1, 200, true},
        {256, 0, 300, 2, 255, false},
        // Negative sizes scale beyond W and become W.
        {256, -1, 1, 200, 0, false},
        {256, -1, 1, 200, 1, true},
        // At 512 the cells scale: 64 x 128 pixels.
        {512, 32, 64, 63, 127, false},
        {512, 32, 64, 64, 0, true},
        {512, 32, 64, 0, 128, true},
        {512, 32, 64, 64, 128, false},
    };
    for (const Case& c : cases) {
        const Layer layer = draw(generateChecker, c.size, opWith({{0, c.p0}, {1, c.p1}}));
        EXPECT_EQ(at(layer, c.size, c.x, c.y), c.white ? 0xFFFFFFFFu : 0u)
            << c.size << " " << c.p0 << "x" << c.p1 << " at " << c.x << "," << c.y;
    }
}

// ---- plasma ---------------------------------------------------------------------------------

// The plasma word at (x, y), straight from the formula with every rounding spelled out.
std::uint32_t plasmaPixel(std::int32_t size, const Operation& op, std::int32_t x, std::int32_t y) {
    const float inv = 1.0f / static_cast<float>(size);
    const auto phase = [&](float shift) { return static_cast<float>(2.0 * inv * shift * 3.14159f); };
    const float phaseX = phase(op.param(0)), phaseY = phase(op.param(1));
    const auto step = static_cast<float>(std::numbers::pi * 0.0625 * inv);
    const auto rowPart =
        static_cast<float>(0.5 + 0.25 * std::cos((y + 1) * static_cast<double>(step) * op.param(4) + phaseY));
    const double v = rowPart + 0.25 * std::cos((x + 1) * static_cast<double>(step) * op.param(3) + phaseX);
    const auto red = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::nearbyint(v * op.param(6))));
    const auto green = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::nearbyint(v * op.param(7))));
    const auto blue = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::nearbyint(v * op.param(8))));
    return (red << 24) | (red << 16) | (green << 8) | blue;
}

TEST_F(Generators, PlasmaRoundsToNearestEvenWithAlphaEqualToRed) {
    // No frequency and no phase: both cosines are 1 and v = 0.75 + 0.25 = 1 at every pixel.
    struct Case {
        float red, green, blue;
        std::uint32_t word;
    };
    const Case cases[] = {
        {2.5f, 3.5f, 0.5f, 0x02020400u},  // ties go to even
        {100, 200, 300, 0x6464C92Cu},     // blue 300 spills into green
        {3e9f, 1, kNaN, 0x80000100u},     // out of range and NaN round to INT32_MIN
    };
    for (const Case& c : cases) {
        const Layer layer = draw(generatePlasma, 64, opWith({{6, c.red}, {7, c.green}, {8, c.blue}}));
        EXPECT_EQ(std::count(layer.begin(), layer.end(), c.word), 64 * 64) << std::hex << c.word;
    }
}

TEST_F(Generators, PlasmaWithANonFinitePhaseOrFrequencyRoundsNaNToInt32Min) {
    // v is NaN at every pixel: each channel is INT32_MIN, and only blue's high bit survives the
    // packing (0x80000000), as the out-of-range case of the test above shows.
    const float inf = std::numeric_limits<float>::infinity();
    const Params cases[] = {
        {{0, kNaN}, {6, 100}, {7, 50}, {8, 25}},
        {{1, -inf}, {6, 100}, {7, 50}, {8, 25}},
        {{3, inf}, {6, 100}, {7, 50}, {8, 25}},
        {{4, kNaN}, {6, 1}, {7, 1}, {8, 1}},
    };
    for (const Params& params : cases) {
        const Layer layer = draw(generatePlasma, 64, opWith(params));
        EXPECT_EQ(std::count(layer.begin(), layer.end(), 0x80000000u), 64 * 64);
    }
}

TEST_F(Generators, PlasmaWithOnePeriodAcrossTheTexture) {
    // p3 = 32: one horizontal period per width; the row term is 0.75 throughout (p4 = 0).
    const Operation op = opWith({{3, 32}, {6, 100}, {7, 200}, {8, 4}});
    const Layer layer = draw(generatePlasma, 256, op);
    const auto word = [](std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r << 24 | r << 16 | g << 8 | b; };
    EXPECT_EQ(at(layer, 256, 63, 9), word(75, 150, 3));     // quarter period: v = 0.75
    EXPECT_EQ(at(layer, 256, 127, 200), word(50, 100, 2));  // half period: v = 0.5
    EXPECT_EQ(at(layer, 256, 255, 0), word(100, 200, 4));   // full period: v = 1
}

TEST_F(Generators, PlasmaMatchesTheFormulaAtEveryPixel) {
    // Awkward values so that the float roundings of the phases, the step and the row term show.
    const Params cases[] = {
        {{0, 13}, {1, -7.25f}, {3, 96.5f}, {4, 40}, {6, 255}, {7, 128.5f}, {8, 37}},
        {{0, 0.3f}, {1, 1000}, {3, -7}, {4, 333.3f}, {6, 17}, {7, 255}, {8, 200.5f}},
        {{0, 123457}, {1, -98765}, {3, 54321.5f}, {4, 7777}, {6, 255}, {7, 255}, {8, 255}},  // large angles
    };
    for (const Params& params : cases) {
        const Operation op = opWith(params);
        for (std::int32_t size : {256, 512}) {
            const Layer layer = draw(generatePlasma, size, op);
            std::int64_t wrong = 0;
            for (std::int32_t y = 0; y < size; ++y)
                for (std::int32_t x = 0; x < size; ++x) wrong += at(layer, size, x, y) != plasmaPixel(size, op, x, y);
            EXPECT_EQ(wrong, 0) << size;
        }
    }
}

// ---- noise and dots -------------------------------------------------------------------------

// h = round(sin(n) h) ties to even (INT32_MIN outside the 32-bit range), then h * 20021 + 1.
std::int32_t sineHashStep(std::int32_t h, std::int32_t n) {
    const double r = std::nearbyint(std::sin(static_cast<double>(n)) * h);
    const std::int64_t rounded = (r >= -2147483648.0 && r <= 2147483647.0) ? static_cast<std::int64_t>(r) : INT32_MIN;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(rounded) * 20021u + 1u);
}

TEST_F(Generators, NoiseMasksRedAndGreenButLetsBlueSpill) {
    // Seed 0 on 256: h = 1, 20022, 147654876 for the first pixels, so v = 1, 54, 220.
    const Layer layer = draw(generateNoise, 256, opWith({{0, 0}, {3, 512}, {4, 256}, {5, 1024}}));
    EXPECT_EQ(layer[0], 0x02020104u);
    EXPECT_EQ(layer[1], 0x6C6C36D8u);
    EXPECT_EQ(layer[2], 0xB8B8DF70u);  // red 440 & 255 = 184; blue 880 spills into green

    // Every pixel from the documented sequence, n running from workPixels down to 1.
    const Operation seeded = opWith({{0, -123456}, {3, 255}, {4, 128}, {5, 300}});
    const Layer noise = draw(generateNoise, 64, seeded);
    std::int32_t h = -123456;
    std::int64_t wrong = 0;
    for (std::int32_t i = 0; i < 64 * 64; ++i) {
        h = sineHashStep(h, 64 * 64 - i);
        const std::uint32_t v = static_cast<std::uint32_t>(h) & 255u;
        const std::uint32_t red = (v * 255u >> 8) & 255u, green = (v * 128u >> 8) & 255u, blue = v * 300u >> 8;
        wrong += noise[static_cast<std::size_t>(i)] != (red << 24 | red << 16 | green << 8 | blue);
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(Generators, NoiseAndDotsRepeatForEqualParametersAndDifferBySize) {
    const std::pair<Generator, Params> generators[] = {
        {generateNoise, {{0, 77}, {3, 255}, {4, 255}, {5, 255}}},
        {generateDots, {{0, 500}, {3, 77}, {6, 255}, {7, 255}, {8, 255}}},
    };
    for (const auto& [generate, params] : generators) {
        const Operation op = opWith(params);
        const Layer first = draw(generate, 128, op);
        EXPECT_EQ(draw(generate, 128, op), first);
        const Layer larger = draw(generate, 256, op);
        EXPECT_FALSE(std::equal(first.begin(), first.end(), larger.begin()));
    }
}

TEST_F(Generators, DotsLandWhereTheSineHashSequencePutsThem) {
    // p0 = 2: sixteen dots, k from 16 down to 1; colour alpha is trunc((10 + 20 + 31) / 3) = 20.
    const Layer layer = draw(generateDots, 128, opWith({{0, 2}, {3, 99}, {6, 10}, {7, 20}, {8, 31}}));
    const std::uint32_t colour = 0x140A141Fu;
    Layer expected(128 * 128, 0u);
    std::int32_t h = 99;
    for (std::int32_t k = 16; k >= 1; --k) {
        h = sineHashStep(h, k);
        expected[static_cast<std::uint32_t>(h) & (128u * 128u - 1u)] = colour;
    }
    EXPECT_EQ(layer, expected);
    EXPECT_GT(std::count(layer.begin(), layer.end(), colour), 1);
}

TEST_F(Generators, DotsWithoutAPositiveCountDrawNothing) {
    for (float count : {0.0f, 0.9f, -1.0f}) {
        const Layer layer = draw(generateDots, 64, opWith({{0, count}, {3, 5}, {6, 255}}));
        EXPECT_EQ(std::count(layer.begin(), layer.end(), 0u), 64 * 64) << count;
    }
}

// ---- clouds ---------------------------------------------------------------------------------

std::int32_t nextSeed(std::int32_t seed) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(seed) * 15625u + 1u) & 0x7FFFu);
}

// The lattice a clouds operation fills from `seed`, which it advances by `count` draws.
std::vector<std::uint8_t> cloudLattice(std::int32_t& seed, std::int32_t count) {
    std::vector<std::uint8_t> lattice;
    for (std::int32_t i = 0; i < count; ++i) {
        seed = nextSeed(seed);
        lattice.push_back(static_cast<std::uint8_t>((static_cast<std::int32_t>(seed / 32678.0 * 256) + 47) & 255));
    }
    return lattice;
}

// The clouds word at (x, y) from the formula; lattice reads outside the table give 0.
std::uint32_t cloudsPixel(const std::vector<std::uint8_t>& lattice, std::int32_t size, std::int32_t s, std::int32_t x,
                          std::int32_t y) {
    const auto T = [&](std::int64_t j) -> double {
        return j >= 0 && j < static_cast<std::int64_t>(lattice.size()) ? lattice[static_cast<std::size_t>(j)] : 0;
    };
    const std::int32_t half = size / 2;
    float sum = 0.0f;
    for (std::int32_t k = 1; k <= 32; k *= 2) {
        const auto z = static_cast<float>(k * s / 64.0);
        const auto fx = static_cast<float>((x - half) / static_cast<double>(z) + half);
        const auto fy = static_cast<float>((y - half) / static_cast<double>(z) + half);
        const auto ix = static_cast<std::int64_t>(fx), iy = static_cast<std::int64_t>(fy);
        const auto tx = static_cast<double>(static_cast<float>(fx - ix));
        const auto ty = static_cast<double>(static_cast<float>(fy - iy));
        const std::int64_t j = iy * size + ix;
        const auto top = static_cast<std::int32_t>(static_cast<float>(T(j) * (1 - tx) + T(j + 1) * tx));
        const auto bottom =
            static_cast<std::int32_t>(static_cast<float>(T(j + size) * (1 - tx) + T(j + size + 1) * tx));
        const auto v = static_cast<std::int32_t>(static_cast<float>(top * (1 - ty) + bottom * ty));
        sum = static_cast<float>(sum + v * (k + 2) / 64.0);
    }
    const auto g = static_cast<std::uint32_t>(std::min(static_cast<std::int32_t>(sum), 255));
    return g << 24 | g << 16 | g << 8 | g;
}

TEST_F(Generators, CloudsLatticeTakesOneRandomDrawPerEntry) {
    textureWork().textureSeed = TEXTURE_SEED_START;
    draw(generateClouds, 128, opWith({{0, 64}}));
    // The first draws after start-up are 16656, 6545, 29466, 15851, 11332 (over 32678).
    const std::uint8_t first[] = {177, 98, 21, 171, 135};
    for (std::size_t i = 0; i < std::size(first); ++i) EXPECT_EQ(textureWork().cloudTable[i], first[i]) << i;
    std::int32_t seed = TEXTURE_SEED_START;
    cloudLattice(seed, 128 * 128);
    EXPECT_EQ(textureWork().textureSeed, seed);
}

TEST_F(Generators, CloudsMatchTheFormulaIncludingReadsBeyondTheLattice) {
    // s = 64 reads outside the table only with weight 0; s = 16 and s = -30 zoom in below 1 and
    // read far outside it with real weight (those reads give 0). Left of and above the centre
    // such octaves extrapolate (negative fractions); with s = 3 at 64 x 64 from this seed two
    // pixels come out below 0 and their grey spills into every byte (no lower clamp).
    for (std::int32_t s : {64, 16, -30, 3, 1}) {
        for (std::int32_t size : {8, 64}) {
            const std::int32_t startSeed = 4321;
            textureWork().textureSeed = startSeed;
            const Layer layer = draw(generateClouds, size, opWith({{0, static_cast<float>(s)}}));
            std::int32_t seed = startSeed;
            const std::vector<std::uint8_t> lattice = cloudLattice(seed, size * size);
            std::int64_t wrong = 0;
            for (std::int32_t y = 0; y < size; ++y)
                for (std::int32_t x = 0; x < size; ++x)
                    wrong += at(layer, size, x, y) != cloudsPixel(lattice, size, s, x, y);
            EXPECT_EQ(wrong, 0) << "s " << s << " size " << size;
        }
    }
}

TEST_F(Generators, CloudsCentreIsTheCentreEntryTimesSeventyFiveSixtyFourthsAtMost255) {
    // Every octave reads the centre entry with zero fractions, so the grey is
    // min(255, trunc(T * 75 / 64)). Seeds are chosen for a dark and a white centre entry.
    const std::int32_t size = 16, centre = 8 * 16 + 8;
    bool sawClamp = false, sawPlain = false;
    for (std::int32_t start = 0; start < 64 && !(sawClamp && sawPlain); ++start) {
        std::int32_t seed = start;
        const std::int32_t entry = cloudLattice(seed, centre + 1).back();
        const std::int32_t grey = std::min(entry * 75 / 64, 255);
        if (grey == 255 ? sawClamp : sawPlain) continue;
        (grey == 255 ? sawClamp : sawPlain) = true;
        textureWork().textureSeed = start;
        const Layer layer = draw(generateClouds, size, opWith({{0, 64}}));
        EXPECT_EQ(at(layer, size, 8, 8), static_cast<std::uint32_t>(grey) * 0x01010101u) << "entry " << entry;
    }
    EXPECT_TRUE(sawClamp && sawPlain);
}

TEST_F(Generators, CloudsReuseTheirLatticeEveryWholePeriodOfTheRandomSequence) {
    const Operation op = opWith({{0, 30}});
    // 256 x 256 takes two whole periods: consecutive operations give the same image.
    textureWork().textureSeed = TEXTURE_SEED_START;
    const Layer first256 = draw(generateClouds, 256, op);
    EXPECT_EQ(draw(generateClouds, 256, op), first256);
    // 128 x 128 takes half a period: consecutive operations alternate between two lattices.
    const Layer a = draw(generateClouds, 128, op);
    const Layer b = draw(generateClouds, 128, op);
    EXPECT_NE(a, b);
    EXPECT_EQ(draw(generateClouds, 128, op), a);
    EXPECT_EQ(draw(generateClouds, 128, op), b);
}

// ---- the layer's bounds ---------------------------------------------------------------------

TEST_F(Generators, EveryGeneratorWritesOnlyTheFirstWorkPixelsWords) {
    const std::pair<Generator, Params> generators[] = {
        {generateFill, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}},
        {generateRect, {{3, -5}, {4, -5}, {6, 9}}},
        {generateDisc, {{0, 128}, {1, 128}, {3, 255}, {6, 9}}},
        {generateChecker, {{0, 1}, {1, 1}}},
        {generatePlasma, {{3, 9}, {6, 9}, {7, 9}, {8, 9}}},
        {generateNoise, {{0, 5}, {3, 255}}},
        {generateDots, {{0, 4000}, {3, 5}, {6, 9}}},
        {generateClouds, {{0, 16}}},
    };
    constexpr std::uint32_t kSentinel = 0xDEADBEEFu;
    for (std::int32_t size : {1, 2, 128}) {
        setWorkingSize(size);
        const auto pixels = static_cast<std::size_t>(size * size);
        for (const auto& [generate, params] : generators) {
            const Operation op = opWith(params);
            Layer layer(pixels + 4096, 0u);
            std::fill(layer.begin() + static_cast<std::ptrdiff_t>(pixels), layer.end(), kSentinel);
            generate(layer, op);
            EXPECT_EQ(std::count(layer.begin() + static_cast<std::ptrdiff_t>(pixels), layer.end(), kSentinel), 4096);
            // A layer shorter than the working size is left alone.
            Layer shortLayer(pixels - 1, kSentinel);
            generate(shortLayer, op);
            EXPECT_EQ(std::count(shortLayer.begin(), shortLayer.end(), kSentinel),
                      static_cast<std::ptrdiff_t>(pixels - 1));
        }
    }
}

}  // namespace
}  // namespace orvane
