// The one check of how a path ends, for every choice the tool makes by a file's name: output
// formats (".png", ".mp4"), scene text (".txt") and a directory written as "DIR/".
#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>

namespace orvane::tool {

// Output formats are matched letter case aside (OUT.PNG is a PNG); scene text only as ".txt",
// exactly (a ".TXT" file is read as a binary script).
enum class LetterCase { Ignored, Exact };

// Whether `path` ends in one of `suffixes`. With LetterCase::Ignored the suffixes are written in
// lower case.
bool endsWithAny(std::string_view path, std::initializer_list<std::string_view> suffixes,
                 LetterCase letterCase = LetterCase::Ignored);

// The format an output file's name asks for: the first of `formats` whose suffix ends `path`
// (letter case aside), or none.
template <typename Format>
std::optional<Format> formatBySuffix(std::string_view path,
                                     std::initializer_list<std::pair<std::string_view, Format>> formats) {
    for (const auto& [suffix, format] : formats)
        if (endsWithAny(path, {suffix})) return format;
    return std::nullopt;
}

}  // namespace orvane::tool
