/*
 * Turns scene text into tokens one at a time. next() skips blanks and '#' comments, keeps each
 * comment that begins "lint: allow " with its line, then reads one token where it stops. advance()
 * moves line and column with each byte, so every token carries the place it began. readString
 * decodes escapes and returns its failures as Error tokens; it does not throw.
 */
#include "scene_text/scene_text_lexer.h"

#include <algorithm>

namespace orvane::scenetext {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isSpecial(char c) { return c == '=' || c == '{' || c == '}' || c == '"' || c == '#'; }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

void Lexer::advance() {
    // A newline moves to column 1 of the next line; any other byte moves one column on, so columns
    // count bytes, not characters.
    if (text_[pos_] == '\n') {
        ++line_;
        column_ = 1;
    } else {
        ++column_;
    }
    ++pos_;
}

void Lexer::skipBlanksAndComments() {
    while (pos_ < text_.size()) {
        if (isBlank(peek())) {
            advance();
        } else if (peek() == '#') {
            const std::size_t start = pos_ + 1;
            const int line = line_;
            while (pos_ < text_.size() && peek() != '\n') advance();
            std::string_view comment = text_.substr(start, pos_ - start);
            // find gives npos for an all-blank comment; clamping it to the size leaves the comment
            // empty instead of throwing.
            comment.remove_prefix(std::min(comment.find_first_not_of(" \t"), comment.size()));
            constexpr std::string_view ALLOW = "lint: allow ";
            // The whole rest of the comment is kept, e.g. "# lint: allow key-order" keeps
            // "key-order"; splitting it into check names happens elsewhere.
            if (comment.starts_with(ALLOW)) allowances_.push_back({line, std::string(comment.substr(ALLOW.size()))});
        } else {
            break;
        }
    }
}

Token Lexer::next() {
    skipBlanksAndComments();
    Token token;
    token.line = line_;
    token.column = column_;
    // At the end of the text the default End token is returned, placed just after the last byte.
    if (pos_ >= text_.size()) return token;
    const char c = peek();
    if (c == '"') return readString(token);
    if (c == '=' || c == '{' || c == '}') {
        token.kind = c == '=' ? TokenKind::Equals : c == '{' ? TokenKind::Open : TokenKind::Close;
        token.text = c;
        advance();
        return token;
    }
    token.kind = TokenKind::Atom;
    // An atom stops before a blank or any special byte, so "red=255" gives three tokens: red, '=',
    // 255.
    while (pos_ < text_.size() && !isBlank(peek()) && !isSpecial(peek())) {
        token.text += peek();
        advance();
    }
    return token;
}

Token Lexer::readString(Token token) {
    // An unterminated string is reported at its opening quote, a bad escape where it stands.
    auto fail = [&](std::string message, bool here = true) {
        token.kind = TokenKind::Error;
        token.text = std::move(message);
        if (here) {
            token.line = line_;
            token.column = column_;
        }
        return token;
    };
    advance();  // the opening quote
    std::string value;
    while (true) {
        // here=false keeps the opening quote's place on the token, since a newline or the end of
        // the text means the string never closed.
        if (pos_ >= text_.size() || peek() == '\n') return fail("unterminated string", false);
        const char c = peek();
        if (c == '"') {
            advance();
            break;
        }
        if (c != '\\') {
            value += c;
            advance();
            continue;
        }
        advance();
        const char e = peek();
        if (e == '\\' || e == '"') {
            value += e;
        } else if (e == 'n') {
            value += '\n';
        } else if (e == 't') {
            value += '\t';
        } else if (e == 'x') {
            advance();
            // Both digits are checked before either is consumed; for "\x4" followed by a quote, lo
            // is -1 and the error points at the first digit.
            const int hi = pos_ < text_.size() ? hexDigit(peek()) : -1;
            const int lo = pos_ + 1 < text_.size() ? hexDigit(text_[pos_ + 1]) : -1;
            if (hi < 0 || lo < 0) return fail("\\x needs two hex digits");
            value += static_cast<char>(hi * 16 + lo);
            // Only the high digit is consumed here; the advance at the end of the loop consumes
            // the low one.
            advance();
        } else {
            // At the end of the text peek gives '\0', so the message then names no escape byte.
            return fail(std::string("unknown escape \\") +
                        (e == '\0' || e == '\n' ? std::string() : std::string(1, e)));
        }
        advance();
    }
    token.kind = TokenKind::String;
    token.text = std::move(value);
    return token;
}

}  // namespace orvane::scenetext
