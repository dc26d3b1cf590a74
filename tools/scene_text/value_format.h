// How 32-bit values are written in scene text and printed by the tool.
//
// A value is a raw 32-bit word. Text writes it as the shortest decimal that reads back to the
// same float ("1.5", "-0", "1e+20", "inf"), or as 0x followed by eight hex digits for the words
// a decimal cannot carry exactly or readably: NaNs (their payload must survive) and denormals
// (in practice integers stored in a float slot).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::scenetext {

// Shortest decimal that reads back to the same float; "nan" / "-nan" for NaN.
std::string formatFloat(float value);

// The text form of a raw word: shortest decimal, or 0xXXXXXXXX for NaNs and denormals.
std::string formatWord(std::uint32_t bits);

// Reads a value: a decimal float ("-1.5", "2e3", "inf", "+4") rounded to the nearest 32-bit
// float, or "0x" with one to eight hex digits taken as the raw word. Empty result when the text
// is not a value or the decimal is outside the float range.
std::optional<std::uint32_t> parseWord(std::string_view text);

// The text with its control bytes (0x00-0x1F and 0x7F) written as \xNN, for messages that quote
// input: a file's bytes must not reach the terminal as escape sequences or line breaks. Other
// bytes (UTF-8 included) pass as they are, so printable text is unchanged.
std::string printable(std::string_view text);

// A non-negative decimal or 0x hex integer up to `max`; empty otherwise.
std::optional<std::uint32_t> parseUnsigned(std::string_view text, std::uint32_t max);

}  // namespace orvane::scenetext
