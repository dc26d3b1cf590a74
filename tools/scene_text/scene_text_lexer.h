// Tokens of the scene text format, with their line and column for error messages.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvane::scenetext {

enum class TokenKind { Atom, String, Equals, Open, Close, End, Error };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;  // the atom; the decoded string; or the error message
    int line = 1;
    int column = 1;
};

// Splits the text into atoms (runs of anything but blanks, '=', '{', '}', '"' and '#'),
// strings, '=', '{' and '}'; '#' starts a comment that runs to the end of the line.
class Lexer {
public:
    // A UTF-8 byte order mark at the very start (editors on some systems write one) is skipped.
    explicit Lexer(std::string_view text) : text_(text) {
        if (text_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
    }
    Token next();

    // The comments read so far that say "lint: allow CHECK ...": their line and what follows
    // "allow" (the checks that need not warn there).
    struct LintAllowance {
        int line = 0;
        std::string checks;
    };
    const std::vector<LintAllowance>& lintAllowances() const { return allowances_; }

private:
    void skipBlanksAndComments();
    Token readString(Token token);
    char peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
    void advance();

    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int column_ = 1;
    std::vector<LintAllowance> allowances_;
};

}  // namespace orvane::scenetext
