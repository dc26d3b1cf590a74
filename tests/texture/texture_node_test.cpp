// The texture node without OpenGL: its initial image, resize (sizes it ignores), TEX_RESIZE
// before the enabled check, operations at the node's own size, and the scratch copies.
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "core_test_support.h"
#include "texture/texture_node.h"
#include "texture/texture_ops.h"
#include "texture/texture_work.h"

namespace orvane {
namespace {

using test::imageOf;
using test::textureOp;
using TextureNodeTest = test::TextureCoreTest;

// Parameter 0 carries the new edge length as a float; clearing OP_ENABLED from the op word gives
// the disabled form, so one helper serves both the enabled and the disabled resize cases below.
Operation resizeOp(float size, bool enabled) {
    Operation op = textureOp(TEX_RESIZE, 0, {{0, size}});
    if (!enabled) op.word &= ~OP_ENABLED;
    return op;
}

// A default node starts at edge 256 with 65536 zero words and a glTexture of 0, so no resize is
// needed before its first operation.
TEST_F(TextureNodeTest, NewNodeOwnsAZero256Image) {
    const TextureNode node;
    EXPECT_EQ(node.size, 256);
    EXPECT_EQ(node.pixels, imageOf(256, 0u));
    EXPECT_EQ(node.glTexture, 0u);
}

// Only the powers of two from 1 to 512 are taken; 0, negatives, 3, 384, 1024 and the int32 minimum
// all leave the edge at 256. Erasing follows a change of size, so resizing to the current 256
// keeps the old pixels.
TEST_F(TextureNodeTest, ResizeGivesAZeroImageForANewPowerOfTwoAndIgnoresOtherSizes) {
    const struct {
        std::int32_t n;
        std::int32_t size;  // afterwards
        bool erased;
    } cases[] = {
        {256, 256, false},
        {128, 128, true},
        {512, 512, true},
        {1, 1, true},
        {2, 2, true},
        {0, 256, false},
        {-256, 256, false},
        {3, 256, false},
        {384, 256, false},
        {1024, 256, false},
        {std::numeric_limits<std::int32_t>::min(), 256, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        TextureNode node;
        // The 0xAA fill marks the old image, so a kept image can be told apart from a freshly
        // zeroed one.
        std::fill(node.pixels.begin(), node.pixels.end(), 0xAAu);
        node.resize(c.n);
        EXPECT_EQ(node.size, c.size);
        EXPECT_EQ(node.pixels, imageOf(c.size, c.erased ? 0u : 0xAAu));
    }
}

TEST_F(TextureNodeTest, TexResizeTakesEffectEvenWhenDisabledUnlikeOtherOperations) {
    TextureNode node;
    std::fill(node.pixels.begin(), node.pixels.end(), 0xAAu);
    // A disabled TEX_CLEAR must leave the 0xAA pixels alone; this is the control for the resize
    // below.
    Operation disabledClear = textureOp(TEX_CLEAR);
    disabledClear.word &= ~OP_ENABLED;
    node.applyOp(disabledClear);
    EXPECT_EQ(node.pixels, imageOf(256, 0xAAu));

    // 64.9 truncates to 64 and the resize is applied although its enabled bit is clear; the image
    // becomes 64 x 64 zeros.
    Operation resize = resizeOp(64.9f, false);  // truncated to 64
    node.applyOp(resize);
    EXPECT_EQ(node.size, 64);
    EXPECT_EQ(node.pixels, imageOf(64, 0u));

    // A NaN edge length gives no usable size, so the node keeps its edge of 64.
    Operation nanResize = resizeOp(std::numeric_limits<float>::quiet_NaN(), true);
    node.applyOp(nanResize);
    EXPECT_EQ(node.size, 64);
}

TEST_F(TextureNodeTest, ResizeAfterDrawingErasesUnlessTheSizeIsTheSame) {
    TextureNode node;
    // Parameter 0 is red and parameter 3 is alpha, giving the word 0xFFFF0000; BLEND_OR onto the
    // zero image leaves exactly that word.
    Operation fill = textureOp(TEX_FILL, BLEND_OR, {{0, 255.0f}, {3, 255.0f}});  // opaque red
    node.applyOp(fill);
    ASSERT_EQ(node.pixels, imageOf(256, 0xFFFF0000u));

    // Resizing to the current 256 keeps the drawing; the change to 128 yields 128 x 128 zeros.
    Operation same = resizeOp(256.0f, true);
    node.applyOp(same);
    EXPECT_EQ(node.pixels, imageOf(256, 0xFFFF0000u));
    Operation smaller = resizeOp(128.0f, true);
    node.applyOp(smaller);
    EXPECT_EQ(node.pixels, imageOf(128, 0u));
}

// Each operation runs at the node's own edge length, set just before it.
TEST_F(TextureNodeTest, OperationsRunAtTheNodesSize) {
    // Both nodes share one working state. The 256 fill on big comes first, then tiny sets the
    // working size to 2, which the workSize check sees afterwards.
    TextureNode big, tiny;
    tiny.resize(2);
    // Parameter 2 is blue, the low byte, so every pixel becomes the word 9.
    Operation fill = textureOp(TEX_FILL, BLEND_OR, {{2, 9.0f}});
    big.applyOp(fill);
    tiny.applyOp(fill);
    EXPECT_EQ(textureWork().workSize, 2);
    EXPECT_EQ(tiny.pixels, imageOf(2, 9u));
    EXPECT_EQ(big.pixels, imageOf(256, 9u));
}

// The node holds the words 1 to 16. After the clear and the restore they are back, and scratch
// word 16 stays 0: only the node's 16 words were copied.
TEST_F(TextureNodeTest, ScratchCopiesKeepTheImage) {
    TextureNode node;
    node.resize(4);
    for (std::size_t i = 0; i < node.pixels.size(); ++i) node.pixels[i] = static_cast<std::uint32_t>(i + 1);
    const std::vector<std::uint32_t> image = node.pixels;
    node.copyToScratch();
    node.clear();
    EXPECT_EQ(node.pixels, imageOf(4, 0u));
    node.copyFromScratch();
    EXPECT_EQ(node.pixels, image);
    EXPECT_EQ(textureWork().scratchImage[15], 16u);
    EXPECT_EQ(textureWork().scratchImage[16], 0u);
}

}  // namespace
}  // namespace orvane
