// The one check of how a path ends, for every choice the tool makes by a file's name: output
// formats (".png", ".mp4"), scene text (".txt") and a directory written as "DIR/".
#pragma once

#include <initializer_list>
#include <string_view>

namespace orvane::tool {

// Output formats are matched letter case aside (OUT.PNG is a PNG); scene text only as ".txt",
// exactly (a ".TXT" file is read as a binary script).
enum class LetterCase { Ignored, Exact };

// Whether `path` ends in one of `suffixes`. With LetterCase::Ignored the suffixes are written in
// lower case.
bool endsWithAny(std::string_view path, std::initializer_list<std::string_view> suffixes,
                 LetterCase letterCase = LetterCase::Ignored);

}  // namespace orvane::tool
