// TEX_IMAGE through the texture node: which rows and columns of a TGA land where at each
// texture size, files it leaves alone (no name, unknown name, not 32 bits, short header), and
// files shorter than their header says.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "core_test_support.h"
#include "pack_test_support.h"
#include "scene/asset_pack.h"
#include "texture/texture_node.h"

namespace orvane {
namespace {

using test::appendEntry;
using test::Bytes;
using test::filePixel;
using test::textureOp;
using test::tgaFile;

constexpr std::uint32_t BEFORE = 0x5A5A5A5Au;  // the image before the import

class ImageImport : public test::TextureCoreTest {
protected:
    void TearDown() override {
        setAssetPack({});
        test::TextureCoreTest::TearDown();
    }

    // The image of a node of edge `size` filled with BEFORE, after TEX_IMAGE of `name` from `pack`.
    static std::vector<std::uint32_t> imported(const Bytes& pack, std::int32_t size,
                                               const std::string& name = "img.tga") {
        TextureNode node;
        node.resize(size);
        std::fill(node.pixels.begin(), node.pixels.end(), BEFORE);
        setAssetPack(pack);
        Operation op = textureOp(TEX_IMAGE, BLEND_AND);  // the combine mode is not used
        op.name = name;
        node.applyOp(op);
        return node.pixels;
    }
};

Bytes packWith(const Bytes& file, std::string_view name = "img.tga") {
    Bytes pack;
    appendEntry(pack, "other.tga", tgaFile(2, 2));
    appendEntry(pack, name, file);
    return pack;
}

TEST_F(ImageImport, CopiesTheRowsAndColumnsThatFitFromRowZero) {
    const struct {
        std::uint32_t width, height;
        std::int32_t size;
    } cases[] = {
        {512, 128, 512},  // rows 0-127: the bottom quarter in OpenGL
        {256, 256, 128},  // the first 128 pixels of the first 128 file rows
        {256, 128, 256},  // the first 128 rows
        {3, 5, 4},        // narrower and taller than the texture
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height << " into " << c.size);
        const std::vector<std::uint32_t> pixels = imported(packWith(tgaFile(c.width, c.height)), c.size);
        const auto size = static_cast<std::uint32_t>(c.size);
        for (std::uint32_t y = 0; y < size; ++y)
            for (std::uint32_t x = 0; x < size; ++x) {
                const std::uint32_t want = x < c.width && y < c.height ? filePixel(x, y) : BEFORE;
                ASSERT_EQ(pixels[y * size + x], want) << x << ", " << y;
            }
    }
}

TEST_F(ImageImport, LeavesTheImageAloneWithoutAUsable32BitFile) {
    Bytes headerOnly = tgaFile(4, 4);
    headerOnly.resize(17);  // cut inside the header
    const struct {
        const char* why;
        Bytes pack;
        std::string name;
    } cases[] = {
        {"no name", packWith(tgaFile(4, 4)), ""},
        {"unknown name", packWith(tgaFile(4, 4)), "IMG.TGA"},
        {"24 bits", packWith(tgaFile(4, 4, 24)), "img.tga"},
        {"16 bits", packWith(tgaFile(4, 4, 16)), "img.tga"},
        {"short header", packWith(headerOnly), "img.tga"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(imported(c.pack, 4, c.name), test::imageOf(4, BEFORE)) << c.why;
    }
}

// A file shorter than its header says, at the end of the pack: the bytes that are there are
// copied (the last pixel in part) and the rest of the image keeps its values.
TEST_F(ImageImport, ShortFileCopiesWhatIsThere) {
    Bytes file = tgaFile(4, 4);
    file.resize(18 + 2 * 16 + 4 + 2);  // two rows, one pixel and two bytes of the next
    for (const bool entryCut : {false, true}) {
        SCOPED_TRACE(entryCut ? "the entry's size says more than the pack holds" : "a consistent short entry");
        Bytes pack;
        appendEntry(pack, "img.tga", file, true, entryCut ? 18 + 64 : -1);
        const std::vector<std::uint32_t> pixels = imported(pack, 4);
        for (std::uint32_t i = 0; i < 16; ++i) {
            const std::uint32_t x = i % 4, y = i / 4;
            std::uint32_t want = i < 9 ? filePixel(x, y) : BEFORE;
            if (i == 9) want = (BEFORE & 0xFFFF0000u) | (filePixel(x, y) & 0xFFFFu);  // bytes blue, green
            EXPECT_EQ(pixels[i], want) << i;
        }
    }
}

}  // namespace
}  // namespace orvane
