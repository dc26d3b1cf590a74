/*
 * Compares the end of a path with each suffix, either byte for byte or with only the path's
 * letters lowered.
 */
#include "orvane_tool/files/path_suffix.h"

#include <algorithm>
#include <cctype>

namespace orvane::tool {

bool endsWithAny(std::string_view path, std::initializer_list<std::string_view> suffixes, LetterCase letterCase) {
    const auto sameLetter = [letterCase](char a, char b) {
        // Only `a` is lowered, so "OUT.PNG" matches ".png", but no path matches ".PNG" in Ignored
        // mode.
        return letterCase == LetterCase::Exact ? a == b : std::tolower(static_cast<unsigned char>(a)) == b;
    };
    for (const std::string_view suffix : suffixes) {
        if (path.size() < suffix.size()) continue;
        const std::string_view tail = path.substr(path.size() - suffix.size());
        if (std::equal(tail.begin(), tail.end(), suffix.begin(), suffix.end(), sameLetter)) return true;
    }
    return false;
}

}  // namespace orvane::tool
