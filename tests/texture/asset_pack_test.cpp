// The asset pack look-up and cursor: exact names, the first of two equal names, the 512-byte
// name field, and packs that end inside an entry (nothing may be read outside the pack).
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "pack_test_support.h"
#include "scene/asset_pack.h"

namespace orvane {
namespace {

using test::appendEntry;
using test::appendText;
using test::Bytes;

Bytes bytesOf(std::string_view text) {
    Bytes bytes;
    appendText(bytes, text);
    return bytes;
}

// The data an entry's cursor starts at, up to `n` bytes; "none" when the name is not found.
std::string found(std::span<const std::byte> pack, std::string_view name, std::size_t n = 1) {
    std::optional<AssetCursor> cursor = findAsset(pack, name);
    if (!cursor) return "none";
    std::string data(n, '\0');
    data.resize(readAsset(*cursor, data.data(), n));
    return data;
}

TEST(AssetPack, LookUpIsExactAndTheFirstOfTwoEqualNamesWins) {
    Bytes pack;
    appendEntry(pack, "Logo.tga", bytesOf("A"));
    appendEntry(pack, "logo.tga", bytesOf("B"));
    appendEntry(pack, "logo", bytesOf("C"));
    appendEntry(pack, "", bytesOf("D"));
    appendEntry(pack, "logo.tga", bytesOf("E"));
    const struct {
        std::string_view name;
        std::string data;
    } cases[] = {
        {"logo.tga", "B"},
        {"Logo.tga", "A"},
        {"LOGO.TGA", "none"},
        {"logo", "C"},
        {"logo.tg", "none"},
        {"logo.tga ", "none"},
        {std::string_view("logo.tga\0x", 10), "B"},  // ends at its zero
        {"", "D"},
    };
    for (const auto& c : cases) EXPECT_EQ(found(pack, c.name), c.data) << c.name;
    EXPECT_EQ(found({}, "logo"), "none");
}

TEST(AssetPack, CursorReadsAdvanceAndStopAtTheEndOfThePack) {
    Bytes pack;
    appendEntry(pack, "a", bytesOf("0123"));
    appendEntry(pack, "b", bytesOf("xy"));
    std::optional<AssetCursor> cursor = findAsset(pack, "a");
    ASSERT_TRUE(cursor);
    char buffer[16] = {};
    EXPECT_EQ(readAsset(*cursor, buffer, 3), 3u);
    EXPECT_EQ(std::string(buffer, 3), "012");
    // Reading on runs into the next entry's bytes, as the pack lies in memory, and ends with it.
    EXPECT_EQ(readAsset(*cursor, buffer, 16), 1u + 2u + 4u + 2u);
    EXPECT_EQ(std::string(buffer, 9), std::string("3b\0\2\0\0\0xy", 9));
    EXPECT_EQ(readAsset(*cursor, buffer, 1), 0u);
}

// The name field ends after 512 bytes even without a zero; names compare in their first 512.
TEST(AssetPack, NameFieldWithoutItsZeroEndsAfter512Bytes) {
    const std::string name512(512, 'n');
    Bytes pack;
    appendEntry(pack, name512, bytesOf("L"), /*terminated=*/false);
    appendEntry(pack, "next", bytesOf("N"));
    EXPECT_EQ(found(pack, name512), "L");
    EXPECT_EQ(found(pack, name512 + "more"), "L");
    EXPECT_EQ(found(pack, std::string(511, 'n')), "none");
    EXPECT_EQ(found(pack, "next"), "N");
}

// An entry cut short by the end of the pack ends the look-up; one whose data runs past the
// end is itself still found, with the bytes that are there.
TEST(AssetPack, PackEndingInsideAnEntryStopsTheLookUpThere) {
    Bytes good;
    appendEntry(good, "a", bytesOf("A"));

    Bytes nameCut = good;
    appendText(nameCut, "bbb");  // no zero before the end
    EXPECT_EQ(found(nameCut, "a"), "A");
    EXPECT_EQ(found(nameCut, "bbb"), "none");

    Bytes sizeCut = good;
    appendText(sizeCut, std::string("b\0\1\0", 4));  // two of the four size bytes missing
    EXPECT_EQ(found(sizeCut, "b"), "none");

    // "long" says 100 bytes; its 14 bytes look like an entry "c" but are only its data.
    Bytes dataCut = good;
    Bytes inner;
    appendEntry(inner, "c", bytesOf("C"));
    appendEntry(dataCut, "long", inner, true, 100);
    EXPECT_EQ(found(dataCut, "long", 200), std::string(reinterpret_cast<const char*>(inner.data()), inner.size()));
    EXPECT_EQ(found(dataCut, "c"), "none");
    EXPECT_EQ(found(dataCut, "a"), "A");
}

TEST(AssetPack, TheProcessPackIsWhatSetAssetPackGave) {
    Bytes pack;
    appendEntry(pack, "x", bytesOf("X"));
    setAssetPack(pack);
    EXPECT_EQ(assetPack().data(), pack.data());
    std::optional<AssetCursor> cursor = findAsset("x");
    setAssetPack({});
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->rest.data(), pack.data() + 6);
    EXPECT_FALSE(findAsset("x"));
}

}  // namespace
}  // namespace orvane
