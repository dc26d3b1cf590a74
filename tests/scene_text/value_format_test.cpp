// Value text of the scene format: every 32-bit word must survive formatWord -> parseWord
// unchanged (NaN payloads and denormals included), decimals are the shortest that read back,
// and anything that is not a value is refused rather than read in part.
#include "scene_text/value_format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace orvane::scenetext {
namespace {

std::uint32_t bitsOf(float f) { return std::bit_cast<std::uint32_t>(f); }

struct WordText {
    std::uint32_t bits;
    std::string_view text;
};

// The exact text of each interesting word: shortest decimal, or raw hex where a decimal would
// lose the payload (NaN) or is an integer stored in a float slot (denormal).
constexpr WordText kWords[] = {
    {0x00000000u, "0"},
    {0x80000000u, "-0"},
    {0x3F800000u, "1"},
    {0xBFC00000u, "-1.5"},
    {0x3DCCCCCDu, "0.1"},         // 0.1f
    {0x4267D70Au, "57.96"},       // 57.96f
    {0x42BF3333u, "95.6"},        // 95.6f
    {0x3EAAAAABu, "0.33333334"},  // 1/3f needs all eight digits
    {0x4B800000u, "16777216"},    // 2^24: fixed notation is shorter here
    {0x60AD78ECu, "1e+20"},
    {0x7F7FFFFFu, "3.4028235e+38"},  // largest float
    {0xFF7FFFFFu, "-3.4028235e+38"},
    {0x00800000u, "1.1754944e-38"},  // smallest normal
    {0x7F800000u, "inf"},
    {0xFF800000u, "-inf"},
    {0x00000001u, "0x00000001"},  // smallest denormal
    {0x00000005u, "0x00000005"},
    {0x007FFFFFu, "0x007fffff"},  // largest denormal
    {0x80000005u, "0x80000005"},  // negative denormal
    {0x7FC00000u, "0x7fc00000"},  // the default quiet NaN
    {0x7FC00123u, "0x7fc00123"},  // quiet NaN with a payload
    {0x7F800001u, "0x7f800001"},  // signalling NaN
    {0xFFFFFFFFu, "0xffffffff"},  // negative NaN, all payload bits
};

TEST(ValueFormat, FormatsEachInterestingWordExactlyAndReadsItBack) {
    for (const WordText& w : kWords) {
        SCOPED_TRACE(w.text);
        EXPECT_EQ(formatWord(w.bits), w.text);
        const auto back = parseWord(formatWord(w.bits));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, w.bits);
    }
}

TEST(ValueFormat, RandomWordsSurviveFormatAndParse) {
    std::mt19937 rng(0x5EED);
    for (int i = 0; i < 200000; ++i) {
        const std::uint32_t bits = rng();
        const std::string text = formatWord(bits);
        const auto back = parseWord(text);
        ASSERT_TRUE(back.has_value()) << text;
        ASSERT_EQ(*back, bits) << text;
    }
}

TEST(ValueFormat, FormatFloatIsTheShortestDecimal) {
    EXPECT_EQ(formatFloat(0.1f), "0.1");
    EXPECT_EQ(formatFloat(57.96f), "57.96");
    EXPECT_EQ(formatFloat(-320.0f), "-320");
    EXPECT_EQ(formatFloat(1.0f / 3.0f), "0.33333334");
    EXPECT_EQ(formatFloat(std::bit_cast<float>(0x7F800000u)), "inf");
}

TEST(ValueFormat, ParseWordReadsDecimalsAndRawHexWords) {
    const std::pair<std::string_view, std::uint32_t> cases[] = {
        {"1", bitsOf(1.0f)},         {"+4", bitsOf(4.0f)},
        {"-1.5", bitsOf(-1.5f)},     {"2e3", bitsOf(2000.0f)},
        {"0.1", bitsOf(0.1f)},       {"-0", 0x80000000u},
        {"inf", 0x7F800000u},        {"-inf", 0xFF800000u},
        {"0x1", 0x00000001u},  // a raw word, not the float 1
        {"0X3F800000", 0x3F800000u}, {"0x7fc00123", 0x7FC00123u},
        {"0xFFFFFFFF", 0xFFFFFFFFu}, {"3.4028235e+38", 0x7F7FFFFFu},
    };
    for (const auto& [text, bits] : cases) {
        SCOPED_TRACE(text);
        const auto word = parseWord(text);
        ASSERT_TRUE(word.has_value());
        EXPECT_EQ(*word, bits);
    }
}

TEST(ValueFormat, ParseWordRefusesWhatIsNotAWholeValue) {
    const std::string_view rejects[] = {
        "",   "abc", "0x", "0x123456789", "1e999", "-1e999", "3.5e38", "0xg1", "0x-1", "1.5x",
        " 1", "1 ",  "+",  "++1",         "--1",   "-0x10",  "1,5",    "0x1 ", "x10",
    };
    for (const std::string_view text : rejects) {
        SCOPED_TRACE("'" + std::string(text) + "'");
        EXPECT_FALSE(parseWord(text).has_value());
    }
}

// One sign at most: a '+' may stand before a number, but not before a second sign.
TEST(ValueFormat, ParseWordRefusesTwoSigns) {
    for (const std::string_view text : {"+-4", "+-inf", "+-0", "-+4"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parseWord(text).has_value());
    }
}

TEST(ValueFormat, ParseUnsignedTakesDecimalOrHexUpToTheLimit) {
    EXPECT_EQ(parseUnsigned("0", 3), 0u);
    EXPECT_EQ(parseUnsigned("3", 3), 3u);
    EXPECT_EQ(parseUnsigned("0x0C", 255), 12u);
    EXPECT_EQ(parseUnsigned("4294967295", 0xFFFFFFFFu), 0xFFFFFFFFu);
    EXPECT_EQ(parseUnsigned("0xffffffff", 0xFFFFFFFFu), 0xFFFFFFFFu);

    const std::string_view rejects[] = {"4", "0x4", "", "-1", "+1", "1.0", "0x", "a", " 1"};
    for (const std::string_view text : rejects) {
        SCOPED_TRACE("'" + std::string(text) + "'");
        EXPECT_FALSE(parseUnsigned(text, 3).has_value());
    }
    EXPECT_FALSE(parseUnsigned("4294967296", 0xFFFFFFFFu).has_value());
    EXPECT_FALSE(parseUnsigned("0x100000000", 0xFFFFFFFFu).has_value());
}

}  // namespace
}  // namespace orvane::scenetext
