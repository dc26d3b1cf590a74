/*
 * Lexical checks on what a model file asks for. referenceProblem removes the model's folder from a
 * requested path, then walks the parts of the rest and counts depth, so ".." cannot climb above
 * that folder. plyDataProblem reads a PLY header into elements, each with a minimum size per row.
 * It compares the total the header declares with the bytes (binary) or words (ascii) after
 * end_header. It returns empty at any header line it cannot follow.
 */
#include "orvane_tool/import/model_checks.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <vector>

namespace orvane::tool {
namespace {

std::string_view folderOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    // The trailing slash is kept: "m/a.obj" gives "m/". A path with no slash gives an empty
    // folder, which every request starts with.
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

// "file:", "http:", ... at the start: a letter, then letters, digits, '+', '-' or '.', then ':'.
bool startsWithScheme(std::string_view text) {
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    for (const char c : text.substr(1)) {
        if (c == ':') return true;
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    }
    return false;
}

// ---- PLY headers ----
// ply / format ascii|binary_little_endian|binary_big_endian 1.0 / element NAME COUNT /
// property TYPE NAME / property list COUNT_TYPE ITEM_TYPE NAME / comment, obj_info / end_header.

struct PlyElement {
    std::string name;
    std::uint64_t count = 0;
    // Per row: each scalar's size plus each list's count field; list items add nothing, because a
    // list may be empty.
    std::uint64_t minimumBytes = 0;   // binary: the scalars, and each list's count field
    std::uint64_t minimumValues = 0;  // ascii: one word per scalar and per list (its count)
};

std::uint64_t plyTypeBytes(std::string_view type) {
    if (type == "char" || type == "uchar" || type == "int8" || type == "uint8") return 1;
    if (type == "short" || type == "ushort" || type == "int16" || type == "uint16") return 2;
    if (type == "int" || type == "uint" || type == "float" || type == "int32" || type == "uint32" || type == "float32")
        return 4;
    if (type == "double" || type == "float64") return 8;
    // 0 marks an unknown type, and plyDataProblem then gives up on the header.
    return 0;
}

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        const std::size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        // Runs of whitespace give no empty words, and '\r' counts as space, so "element  vertex
        // 8\r" gives three words.
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// Words of the ASCII data, counted up to `enough` (no need to count further).
std::uint64_t countWords(std::string_view text, std::uint64_t enough) {
    std::uint64_t n = 0;
    bool inWord = false;
    for (const char c : text) {
        const bool space = std::isspace(static_cast<unsigned char>(c)) != 0;
        // A word counts at its first character, and the scan stops as soon as `enough` is reached,
        // so a long ASCII body is never read past what is needed.
        if (!space && !inWord && ++n >= enough) return n;
        inWord = !space;
    }
    return n;
}

// a * b + c, saturating at UINT64_MAX.
std::uint64_t mulAdd(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
    std::uint64_t product = 0, sum = 0;
    // Saturating keeps a header with huge counts from wrapping round to a small need that a short
    // file would meet.
    if (__builtin_mul_overflow(a, b, &product) || __builtin_add_overflow(product, c, &sum)) return UINT64_MAX;
    return sum;
}

}  // namespace

std::string_view referenceAsWritten(std::string_view modelPath, std::string_view requested) {
    const std::string_view folder = folderOf(modelPath);
    // With model "m/a.obj", "m/tex/b.png" gives "tex/b.png".
    return requested.starts_with(folder) ? requested.substr(folder.size()) : requested;
}

std::string referenceProblem(std::string_view modelPath, std::string_view requested) {
    // The model file itself may always be read.
    if (requested == modelPath) return {};
    const std::string_view folder = folderOf(modelPath);
    if (!requested.starts_with(folder)) return "is outside the model's folder";
    const std::string_view rest = requested.substr(folder.size());
    if (rest.empty()) return "is the model's folder itself";
    if (rest[0] == '/') return "is an absolute path";
    if (startsWithScheme(rest)) return "is a URI (only data: URIs are read)";
    int depth = 0;  // folders below the model's, lexically
    std::size_t start = 0;
    // `<=` also visits the part after the last slash. "a/../b" goes to depth 1, 0, 1 and passes;
    // "../x" drops to -1 and is refused; empty and "." parts leave depth unchanged.
    while (start <= rest.size()) {
        const std::size_t end = std::min(rest.find('/', start), rest.size());
        const std::string_view part = rest.substr(start, end - start);
        if (part == "..") {
            if (--depth < 0) return "leads out of the model's folder with '..'";
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return {};
}

std::string plyDataProblem(std::span<const std::byte> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Only text whose first line is exactly "ply" is checked.
    if (!text.starts_with("ply\n") && !text.starts_with("ply\r\n")) return {};
    std::vector<PlyElement> elements;
    std::string_view format;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) return {};  // no end of header: the library's to judge
        const std::vector<std::string_view> w = words(text.substr(pos, end - pos));
        pos = end + 1;
        if (w.empty() || w[0] == "comment" || w[0] == "obj_info" || w[0] == "ply") continue;
        if (w[0] == "end_header") break;
        if (w[0] == "format" && w.size() >= 2) {
            format = w[1];
        } else if (w[0] == "element" && w.size() == 3) {
            PlyElement element{std::string(w[1])};
            const auto [ptr, ec] = std::from_chars(w[2].data(), w[2].data() + w[2].size(), element.count);
            // The count must be a whole decimal number with nothing after it.
            if (ec != std::errc() || ptr != w[2].data() + w[2].size()) return {};
            elements.push_back(std::move(element));
        } else if (w[0] == "property" && !elements.empty()) {
            const bool list = w.size() == 5 && w[1] == "list";
            // A list line has five words (property list COUNT ITEM NAME) and a scalar line has
            // three; any other shape gives size 0.
            const std::uint64_t size = plyTypeBytes(list ? w[2] : (w.size() == 3 ? w[1] : std::string_view()));
            if (size == 0) return {};
            elements.back().minimumBytes += size;
            elements.back().minimumValues += 1;
        } else {
            return {};  // a line this check does not know
        }
    }
    const std::string_view data = text.substr(pos);
    const bool ascii = format == "ascii";
    if (!ascii && format != "binary_little_endian" && format != "binary_big_endian") return {};
    std::uint64_t needed = 0;
    // Vertex 8 with three floats and face 6 with a uchar-counted list need 8*12 + 6*1 = 102 bytes
    // in binary, or 8*3 + 6*1 = 30 words in ascii.
    for (const PlyElement& e : elements) needed = mulAdd(e.count, ascii ? e.minimumValues : e.minimumBytes, needed);
    // For ascii, `held` can stop at `needed`, so only a shortfall reports the true count.
    const std::uint64_t held = ascii ? countWords(data, needed) : data.size();
    if (held >= needed) return {};
    std::string declared;
    for (const PlyElement& e : elements)
        declared += (declared.empty() ? "" : ", ") + std::to_string(e.count) + " " + e.name;
    const std::string unit = ascii ? " values" : " bytes";
    return "the PLY header declares " + declared + " elements, at least " + std::to_string(needed) + unit +
           ", but the file holds only " + std::to_string(held) + unit;
}

}  // namespace orvane::tool
