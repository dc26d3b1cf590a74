// Asset packs as the tool reads and writes them. The layout (asset_pack.h in the engine): entries
// back to back, each a name of 1 to 512 bytes ending with a zero byte (a 512-byte field may end
// without one), a u32 little-endian size and that many data bytes; no header and no end marker.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::tool {

inline constexpr std::size_t PACK_NAME_FIELD_MAX = 512;                // bytes, with the zero
inline constexpr std::size_t PACK_NAME_MAX = PACK_NAME_FIELD_MAX - 1;  // longest name pack writes

struct PackEntry {
    std::string name;
    std::size_t offset = 0;      // where the entry (its name field) starts in the pack
    std::size_t dataOffset = 0;  // where its data starts
    std::uint32_t size = 0;      // data bytes
};

// Every entry of a pack that is well formed to its last byte, or empty with `error` set to
// "byte N: ..." naming where the malformed entry starts.
std::optional<std::vector<PackEntry>> readPackEntries(std::span<const std::byte> pack, std::string& error);

// The pack file's bytes and entries; empty after printing "PATH: ..." when it cannot be read or
// is malformed.
struct PackFile {
    std::vector<std::byte> bytes;
    std::vector<PackEntry> entries;
};
std::optional<PackFile> readPackFile(const std::string& path, std::ostream& err);

// Empty when `name` can be written as a file in a directory; else why not (a name with '/',
// '.', '..', an empty name or one with a zero byte could write outside it or nowhere).
std::string unsafeFileNameReason(std::string_view name);

// Appends one entry; the name must be at most PACK_NAME_MAX bytes with no zero byte.
void appendPackEntry(std::vector<std::byte>& pack, std::string_view name, std::span<const std::byte> data);

}  // namespace orvane::tool
