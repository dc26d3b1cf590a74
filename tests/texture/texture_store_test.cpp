// The store slots through the dispatcher and the texture node: store, store-and-clear,
// recall with a combine mode, clear, slots outside 0..15, and slots that carry across nodes
// of different sizes.
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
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
using StoreSlots = test::TextureCoreTest;

// Distinct small words (every byte below 0x80, so sums of two never carry between bytes).
std::vector<std::uint32_t> pattern(std::int32_t n, std::uint32_t salt) {
    std::vector<std::uint32_t> image = imageOf(n, 0u);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = (static_cast<std::uint32_t>(i) * 0x01030507u + salt) & 0x7F7F7F7Fu;
    return image;
}

TEST_F(StoreSlots, StoreClearThenDrawThenRecallAddPutsTheStoredImageBackOnTop) {
    setWorkingSize(8);
    const std::vector<std::uint32_t> stored = pattern(8, 0x11223344u);
    std::vector<std::uint32_t> image = stored;
    applyTextureOp(image, textureOp(TEX_STORE_CLEAR, 0, {{0, 3.0f}}));
    EXPECT_EQ(image, imageOf(8, 0u));

    const std::vector<std::uint32_t> drawn = pattern(8, 0x01020304u);
    image = drawn;
    applyTextureOp(image, textureOp(TEX_RECALL, BLEND_ADD, {{0, 3.0f}}));
    for (std::size_t i = 0; i < image.size(); ++i) EXPECT_EQ(image[i], drawn[i] + stored[i]) << i;

    // A plain store keeps the image; clear empties it and leaves the slot.
    applyTextureOp(image, textureOp(TEX_STORE, 0, {{0, 4.0f}}));
    const std::vector<std::uint32_t> kept = image;
    applyTextureOp(image, textureOp(TEX_CLEAR));
    EXPECT_EQ(image, imageOf(8, 0u));
    applyTextureOp(image, textureOp(TEX_RECALL, BLEND_OR, {{0, 4.0f}}));
    EXPECT_EQ(image, kept);
}

TEST_F(StoreSlots, RecallOfASlotNeverStoredHalvesTheImageWithAvg) {
    setWorkingSize(4);
    std::vector<std::uint32_t> image = imageOf(4, 0xFF804003u);
    applyTextureOp(image, textureOp(TEX_RECALL, BLEND_AVG, {{0, 15.0f}}));
    EXPECT_EQ(image, imageOf(4, 0x7F402001u));
}

TEST_F(StoreSlots, SlotIsParameterZeroTruncatedAndOutsideZeroToFifteenIsIgnored) {
    setWorkingSize(2);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const float slot : {-1.0f, 16.0f, 3e9f, -3e9f, nan}) {
        SCOPED_TRACE(slot);
        for (const std::uint8_t type : {TEX_STORE, TEX_STORE_CLEAR, TEX_RECALL}) {
            std::vector<std::uint32_t> image = imageOf(2, 0x01010101u);
            applyTextureOp(image, textureOp(type, BLEND_MIN, {{0, slot}}));
            EXPECT_EQ(image, imageOf(2, 0x01010101u)) << int(type);
        }
    }
    for (const auto& slots = textureWork().storeSlots; const TextureLayer& slot : slots)
        EXPECT_EQ(std::accumulate(slot.begin(), slot.begin() + 4, 0u), 0u);

    // 15.9 truncates to 15 and -0.5 to 0: both are slots.
    std::vector<std::uint32_t> image = imageOf(2, 0x01010101u);
    applyTextureOp(image, textureOp(TEX_STORE, 0, {{0, 15.9f}}));
    applyTextureOp(image, textureOp(TEX_STORE, 0, {{0, -0.5f}}));
    EXPECT_EQ(textureWork().storeSlots[15][3], 0x01010101u);
    EXPECT_EQ(textureWork().storeSlots[0][3], 0x01010101u);
}

// A slot has no size: recall reads its first workPixels words and store overwrites only those.
TEST_F(StoreSlots, SlotsCarryAcrossNodesAndSizes) {
    TextureNode first;  // 256 x 256
    first.pixels = pattern(256, 0x00010203u);
    Operation store = textureOp(TEX_STORE, 0, {{0, 2.0f}});
    first.applyOp(store);

    TextureNode small;
    small.resize(128);
    Operation recallOr = textureOp(TEX_RECALL, BLEND_OR, {{0, 2.0f}});
    small.applyOp(recallOr);
    EXPECT_TRUE(std::equal(small.pixels.begin(), small.pixels.end(), first.pixels.begin()));

    std::fill(small.pixels.begin(), small.pixels.end(), 0xFFFFFFFFu);
    small.applyOp(store);

    TextureNode last;
    last.applyOp(recallOr);
    for (std::size_t i = 0; i < last.pixels.size(); ++i)
        ASSERT_EQ(last.pixels[i], i < 128 * 128 ? 0xFFFFFFFFu : first.pixels[i]) << i;
}

}  // namespace
}  // namespace orvane
