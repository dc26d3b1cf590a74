/*
 * Scans the song text once, byte by byte, emitting Word, Open, Close and LineEnd tokens with their
 * line and byte column (both from 1), then one End token.
 */
#include "synth/song_lexer.h"

namespace orvane::synth {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool isBrace(char c) { return c == '{' || c == '}'; }

}  // namespace

std::vector<Token> tokenizeSong(std::string_view text) {
    std::vector<Token> tokens;
    int line = 1;
    std::size_t lineStart = 0;
    std::size_t i = 0;
    const auto column = [&](std::size_t at) { return static_cast<int>(at - lineStart) + 1; };
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            tokens.push_back({TokenKind::LineEnd, {}, line, column(i)});
            ++line;
            lineStart = ++i;
        } else if (isSpace(c)) {
            ++i;
        } else if (c == '#') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (isBrace(c)) {
            tokens.push_back({c == '{' ? TokenKind::Open : TokenKind::Close, text.substr(i, 1), line, column(i)});
            ++i;
        } else {
            const std::size_t start = i;
            while (i < text.size() && text[i] != '\n' && !isSpace(text[i]) && !isBrace(text[i])) ++i;
            tokens.push_back({TokenKind::Word, text.substr(start, i - start), line, column(start)});
        }
    }
    tokens.push_back({TokenKind::End, {}, line, column(i)});
    return tokens;
}

}  // namespace orvane::synth
