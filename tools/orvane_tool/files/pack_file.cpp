/*
 * Reads and writes asset packs. readPackEntries walks a byte span one entry at a time and records
 * where each name field and data block start. At the first entry that cannot be complete it stops
 * with a "byte N:" message. readPackFile reads the file under PACK_INPUT_MAX, parses it, and keeps
 * the bytes and entries together, so the entry offsets index into the bytes it holds.
 * appendPackEntry writes the layout the parser reads.
 */
#include "orvane_tool/files/pack_file.h"

#include <algorithm>
#include <cstring>
#include <ostream>

#include "orvane_tool/cli/tool_args.h"
#include "orvane_tool/files/file_io.h"

namespace orvane::tool {
namespace {

// The little-endian u32 size field that follows each name.
constexpr std::size_t SIZE_FIELD = 4;

std::string describe(std::size_t index, std::string_view name) {
    return "entry " + std::to_string(index) + " ('" + std::string(name) + "')";
}

}  // namespace

std::optional<std::vector<PackEntry>> readPackEntries(std::span<const std::byte> pack, std::string& error) {
    std::vector<PackEntry> entries;
    std::size_t pos = 0;
    while (pos < pack.size()) {
        PackEntry entry;
        entry.offset = pos;
        // The zero byte is looked for within 512 bytes or up to the end of the pack, whichever is
        // nearer; with 10 bytes left, fieldMax is 10.
        const std::size_t fieldMax = std::min(PACK_NAME_FIELD_MAX, pack.size() - pos);
        const auto* field = reinterpret_cast<const char*>(pack.data() + pos);
        const auto* zero = static_cast<const char*>(std::memchr(field, 0, fieldMax));
        const auto where = "byte " + std::to_string(pos) + ": ";
        // A full 512-byte window with no zero byte is a complete name; only a shorter window with
        // no zero byte means the file was cut off.
        if (zero == nullptr && fieldMax < PACK_NAME_FIELD_MAX) {
            error = where + "entry " + std::to_string(entries.size()) +
                    "'s name runs to the end of the file without its zero byte";
            return std::nullopt;
        }
        entry.name.assign(field, zero != nullptr ? static_cast<std::size_t>(zero - field) : fieldMax);
        // A terminated name also consumes its zero byte ("a.png" moves pos on by 6); an
        // unterminated one consumes the whole field.
        pos += zero != nullptr ? entry.name.size() + 1 : PACK_NAME_FIELD_MAX;
        if (pack.size() - pos < SIZE_FIELD) {
            error = where + describe(entries.size(), entry.name) + " ends inside its size field";
            return std::nullopt;
        }
        // entry.size starts at 0, and the bytes are ORed in low byte first: 10 00 00 00 gives 16.
        for (std::size_t i = 0; i < SIZE_FIELD; ++i) entry.size |= static_cast<std::uint32_t>(pack[pos + i]) << (8 * i);
        pos += SIZE_FIELD;
        entry.dataOffset = pos;
        // Comparing with the bytes that remain, instead of working out pos + size, means no sum
        // can overflow.
        if (entry.size > pack.size() - pos) {
            error = where + describe(entries.size(), entry.name) + " holds " + std::to_string(entry.size) +
                    " bytes but only " + std::to_string(pack.size() - pos) + " follow its size field";
            return std::nullopt;
        }
        pos += entry.size;
        entries.push_back(std::move(entry));
    }
    // An empty pack gives an empty list, not an error.
    return entries;
}

std::optional<PackFile> readPackFile(const std::string& path, std::ostream& err) {
    std::string error;
    auto bytes = readFileBytes(path, error, PACK_INPUT_MAX);
    if (!bytes) {
        inputError(path, error, err);
        return std::nullopt;
    }
    auto entries = readPackEntries(*bytes, error);
    if (!entries) {
        inputError(path, error + " (the file is " + std::to_string(bytes->size()) + " bytes)", err);
        return std::nullopt;
    }
    return PackFile{std::move(*bytes), std::move(*entries)};
}

std::string unsafeFileNameReason(std::string_view name) {
    if (name.empty()) return "an empty name";
    if (name == "." || name == "..") return "'" + std::string(name) + "' names a directory";
    if (name.find('/') != std::string_view::npos) return "'" + std::string(name) + "' is a path, not a file name";
    if (name.find('\0') != std::string_view::npos) return "the name holds a zero byte";
    return {};
}

void appendPackEntry(std::vector<std::byte>& pack, std::string_view name, std::span<const std::byte> data) {
    const auto* chars = reinterpret_cast<const std::byte*>(name.data());
    pack.insert(pack.end(), chars, chars + name.size());
    pack.push_back(std::byte{0});
    const auto size = static_cast<std::uint32_t>(data.size());
    // Low byte first, matching the decoding in readPackEntries.
    for (int i = 0; i < 4; ++i) pack.push_back(static_cast<std::byte>(size >> (8 * i)));
    pack.insert(pack.end(), data.begin(), data.end());
}

}  // namespace orvane::tool
