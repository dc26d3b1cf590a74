// Splits song text into words, braces and line ends, each with its line and column (from 1).
// A word is a run of characters other than white space and braces; a word that starts with
// '#' and the rest of its line are a comment and produce nothing.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace orvane::synth {

enum class TokenKind : std::uint8_t { Word, Open, Close, LineEnd, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string_view text;  // a view into the song text; empty for LineEnd and End
    int line = 1;
    int column = 1;
};

// Always ends with an End token. Bytes other than printable ASCII, tab, CR and LF are left in
// words, where the parser refuses them.
std::vector<Token> tokenizeSong(std::string_view text);

}  // namespace orvane::synth
