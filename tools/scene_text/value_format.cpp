/*
 * Converts between raw 32-bit words and their text form. formatWord reinterprets the bits as a
 * float and writes either the shortest round-trip decimal through formatFloat or a fixed
 * eight-digit hex form. parseWord and parseUnsigned send a 0x prefix to the shared parseHex helper
 * and read anything else with std::from_chars; both reject text that is not consumed in full.
 * printable escapes control bytes so input can be quoted in messages.
 */
#include "scene_text/value_format.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace orvane::scenetext {

std::string formatFloat(float value) {
    char buffer[32];
    // std::to_chars with no precision argument writes the shortest form that reads back to the
    // same float.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string formatWord(std::uint32_t bits) {
    const float value = std::bit_cast<float>(bits);
    // NaN payloads and denormals are written in hex: bits 0x00000001 are a denormal and print as
    // "0x00000001" rather than a tiny decimal.
    if (std::isnan(value) || std::fpclassify(value) == FP_SUBNORMAL) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "0x%08x", bits);
        return buffer;
    }
    return formatFloat(value);
}

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x20 upward, except DEL, pass through, so 0x80..0xFF and with them UTF-8
        // survive; a '\n' (0x0A) becomes the four characters \x0a.
        if (byte >= 0x20 && byte != 0x7F) {
            out += c;
            continue;
        }
        // Four characters for \xNN plus the terminating zero.
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
        out += escaped;
    }
    return out;
}

static std::optional<std::uint32_t> parseHex(std::string_view digits) {
    std::uint32_t bits = 0;
    // Eight digits is the width formatWord writes; a ninth digit, even a leading zero as in
    // "0x000000001", is refused.
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), bits, 16);
    // The digits must run to the end: "0x1g" stops at 'g' and is refused, as is a value that
    // overflows 32 bits.
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size()) return std::nullopt;
    return bits;
}

static bool hasHexPrefix(std::string_view text) {
    // At least one character must follow the prefix, so a bare "0x" is not taken as hex and then
    // fails the decimal parse.
    return text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

std::optional<std::uint32_t> parseWord(std::string_view text) {
    if (hasHexPrefix(text)) return parseHex(text.substr(2));
    const bool plus = !text.empty() && text[0] == '+';
    if (plus) text.remove_prefix(1);  // from_chars takes no '+', and a sign follows no sign
    // Refuses empty text, "++1" and "+-1"; a lone "-1" goes on to from_chars, which accepts a
    // leading minus.
    if (text.empty() || text[0] == '+' || (plus && text[0] == '-')) return std::nullopt;
    float value = 0.0f;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // An out-of-range decimal such as "1e40" sets ec and gives empty; "inf" and "nan" parse as
    // those float values.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
    // The float's bits are returned, so "-0" gives 0x80000000, distinct from the 0x00000000 of
    // "0".
    return std::bit_cast<std::uint32_t>(value);
}

std::optional<std::uint32_t> parseUnsigned(std::string_view text, std::uint32_t max) {
    std::optional<std::uint32_t> value;
    if (hasHexPrefix(text)) {
        value = parseHex(text.substr(2));
    } else {
        std::uint32_t v = 0;
        // Unsigned from_chars accepts no sign, so "-1" and "+1" both fail here.
        const auto result = std::from_chars(text.data(), text.data() + text.size(), v, 10);
        if (!text.empty() && result.ec == std::errc() && result.ptr == text.data() + text.size()) value = v;
    }
    // The bound holds for both forms: with max 255, "0x100" and "256" both give empty.
    if (value && *value > max) return std::nullopt;
    return value;
}

}  // namespace orvane::scenetext
