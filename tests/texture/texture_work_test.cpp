// The texture working state and dispatcher: working-size values, the texture random sequence
// and its period, the generator layer cleared before every operation and combined with the
// operation's mode, the op-word flags, and types the dispatcher leaves alone.
#include <bitset>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "core_test_support.h"
#include "texture/texture_ops.h"
#include "texture/texture_work.h"

namespace orvane {
namespace {

using test::imageOf;
using test::textureOp;
using TextureWorkTest = test::TextureCoreTest;

TEST_F(TextureWorkTest, SetWorkingSizeDerivesEveryValue) {
    const struct {
        std::int32_t n, pixels, bytes;
        float invSize;
        std::uint8_t log2;
    } cases[] = {
        {1, 1, 4, 1.0f, 1},
        {2, 4, 16, 0.5f, 1},
        {4, 16, 64, 0.25f, 2},
        {128, 16384, 65536, 0.0078125f, 7},
        {256, 65536, 262144, 0.00390625f, 8},
        {512, 262144, 1048576, 0.001953125f, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        setWorkingSize(c.n);
        const TextureWork& w = textureWork();
        EXPECT_EQ(w.workSize, c.n);
        EXPECT_EQ(w.workPixels, c.pixels);
        EXPECT_EQ(w.workBytes, c.bytes);
        EXPECT_EQ(w.workInvSize, c.invSize);
        EXPECT_EQ(w.workLog2, c.log2);
    }
}

TEST_F(TextureWorkTest, TextureRandomGivesTheKnownSequenceWithAFullPeriod) {
    EXPECT_EQ(textureWork().textureSeed, 0x01DE2B57);
    for (const int expected : {16656, 6545, 29466, 15851, 11332}) EXPECT_EQ(textureRandom(), expected / 32678.0);

    // From here on the state stays within 15 bits and visits all 32768 values once per period.
    const std::int32_t start = textureWork().textureSeed;
    std::bitset<32768> seen;
    for (int i = 0; i < 32768; ++i) {
        const std::int32_t seed = textureWork().textureSeed;
        ASSERT_TRUE(seed >= 0 && seed < 32768) << seed;
        ASSERT_FALSE(seen[static_cast<std::size_t>(seed)]) << "state " << seed << " repeats after " << i << " draws";
        seen.set(static_cast<std::size_t>(seed));
        textureRandom();
    }
    EXPECT_EQ(textureWork().textureSeed, start);
}

// Before each operation, whatever its type, the first workPixels words of the generator layer
// become 0 and the rest of the layer is not touched.
TEST_F(TextureWorkTest, GeneratorLayerIsClearedBeforeEveryOperation) {
    const Operation ops[] = {
        textureOp(TEX_DOTS, BLEND_OR),          // a generator that draws nothing (count 0)
        textureOp(TEX_CLEAR),                   // an operation on the image
        textureOp(TEX_STORE, 0, {{0, 99.0f}}),  // one that is ignored (slot out of range)
        textureOp(TEX_RESIZE, 0, {{0, 8.0f}}),  // the node's; the dispatcher does nothing
        textureOp(200),                         // no operation
    };
    setWorkingSize(4);
    for (const Operation& op : ops) {
        SCOPED_TRACE(static_cast<int>(op.opType()));
        TextureLayer& layer = textureWork().generatorLayer;
        std::fill_n(layer.begin(), 32, 0xDEADBEEFu);
        std::vector<std::uint32_t> image = imageOf(4, 0x01020304u);
        applyTextureOp(image, op);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(layer[static_cast<std::size_t>(i)], 0u) << i;
        for (int i = 16; i < 32; ++i) EXPECT_EQ(layer[static_cast<std::size_t>(i)], 0xDEADBEEFu) << i;
    }
}

// A generator's undrawn pixels are 0 in the layer, and the combine touches them too.
TEST_F(TextureWorkTest, UndrawnPixelsOfAGeneratorAreCombinedWithTheMode) {
    const struct {
        std::uint8_t mode;
        std::uint32_t expected;
    } cases[] = {
        {BLEND_AVG, 0x40201008u}, {BLEND_ADD, 0x80402010u}, {BLEND_MIN, 0u},
        {BLEND_AND, 0u},          {BLEND_OR, 0x80402010u},  {12, 0x80402010u},
    };
    setWorkingSize(8);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        std::fill(textureWork().generatorLayer.begin(), textureWork().generatorLayer.end(), 0xFFFFFFFFu);
        std::vector<std::uint32_t> image = imageOf(8, 0x80402010u);
        applyTextureOp(image, textureOp(TEX_DOTS, c.mode));  // dots with count 0 draw nothing
        EXPECT_EQ(image, imageOf(8, c.expected));
    }
}

TEST_F(TextureWorkTest, GeneratorIsDrawnIntoTheLayerAndCombinedIntoTheImage) {
    // TEX_FILL: red p0, green p1, blue p2, alpha p3 -> the layer word 0x10203040.
    const std::initializer_list<std::pair<int, float>> colour = {{0, 32.0f}, {1, 48.0f}, {2, 64.0f}, {3, 16.0f}};
    setWorkingSize(4);
    const struct {
        std::uint8_t mode;
        std::uint32_t expected;
    } cases[] = {
        {BLEND_ADD, 0x20406080u},  // per byte, no byte overflows
        {BLEND_SUB, 0u},           // the layer from the image
        {BLEND_XOR, 0u},
        {77, 0x10203040u},  // no combine: the image keeps its value
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        std::vector<std::uint32_t> image = imageOf(4, 0x10203040u);
        applyTextureOp(image, textureOp(TEX_FILL, c.mode, colour));
        EXPECT_EQ(image, imageOf(4, c.expected));
        EXPECT_EQ(textureWork().generatorLayer[15], 0x10203040u) << "the generator runs whatever the mode";
    }
}

TEST_F(TextureWorkTest, OpWordFlagsSetSmoothAndEdgeMode) {
    const struct {
        std::uint32_t flags;  // op word bits 16-23
        bool smooth;
        std::uint8_t edge;
    } cases[] = {
        {0x41, true, EDGE_WRAP},  {0x40, false, EDGE_WRAP}, {0x43, true, EDGE_CLAMP}, {0x44, false, EDGE_MIRROR},
        {0x46, false, EDGE_ZERO}, {0xFF, true, EDGE_ZERO},  {0xF9, true, EDGE_WRAP},
    };
    setWorkingSize(2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        Operation op;
        op.word = c.flags << 16 | 200;
        std::vector<std::uint32_t> image = imageOf(2, 7u);
        applyTextureOp(image, op);
        EXPECT_EQ(textureWork().smooth, c.smooth);
        EXPECT_EQ(textureWork().edgeMode, c.edge);
        EXPECT_EQ(image, imageOf(2, 7u));
    }
}

TEST_F(TextureWorkTest, TypeIsTheLowByteAndOtherBitsAreNotRead) {
    setWorkingSize(2);
    std::vector<std::uint32_t> image = imageOf(2, 7u);
    Operation op;
    op.word = 0xFFB80000u | TEX_CLEAR;  // bits 19-21 and 24-31 set, enabled bit clear
    applyTextureOp(image, op);
    EXPECT_EQ(image, imageOf(2, 0u));

    for (const int type : {int{TEX_RESIZE}, 23, 255}) {
        image = imageOf(2, 7u);
        applyTextureOp(image, textureOp(static_cast<std::uint8_t>(type), BLEND_AND, {{0, 0.0f}}));
        EXPECT_EQ(image, imageOf(2, 7u)) << type;
    }
}

// A buffer shorter than the working size would send every operation past its end.
TEST_F(TextureWorkTest, ImageShorterThanTheWorkingSizeIsLeftAlone) {
    setWorkingSize(4);
    std::vector<std::uint32_t> image(15, 7u);
    applyTextureOp(image, textureOp(TEX_CLEAR));
    applyTextureOp(image, textureOp(TEX_DOTS, BLEND_AND));
    EXPECT_EQ(image, std::vector<std::uint32_t>(15, 7u));
}

}  // namespace
}  // namespace orvane
