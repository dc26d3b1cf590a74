// What the Windows builds' static checks read from a Windows executable (PE/COFF), without
// running it: the header's machine and format, the section names, whether a symbol table is
// left, the DLLs it imports and its resources by type and id. Reads a file's bytes and never
// reads outside them: a malformed or truncated file gives `error`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvane::pe {

inline constexpr std::uint16_t MACHINE_I386 = 0x014C;
inline constexpr std::uint16_t MACHINE_AMD64 = 0x8664;
inline constexpr std::uint16_t MAGIC_PE32 = 0x10B;       // 32-bit optional header
inline constexpr std::uint16_t MAGIC_PE32_PLUS = 0x20B;  // 64-bit optional header
inline constexpr std::uint32_t RESOURCE_RCDATA = 10;
inline constexpr std::uint32_t RESOURCE_DIALOG = 5;

struct PeFile {
    std::string error;  // empty when the file read completely
    std::uint16_t machine = 0;
    std::uint16_t magic = 0;
    std::uint32_t symbolCount = 0;  // COFF symbols left (0 once stripped)
    std::vector<std::string> sections;
    std::vector<std::string> imports;  // DLL names as written in the import directory
    // Resource data by (type, id), first language of each; named entries are left out.
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::vector<std::byte>> resources;

    std::optional<std::vector<std::byte>> resource(std::uint32_t type, std::uint32_t id) const {
        const auto found = resources.find({type, id});
        if (found == resources.end()) return std::nullopt;
        return found->second;
    }
};

PeFile readPe(const std::vector<std::byte>& bytes);

// The lower-cased names of `imports` that are not in `allowed` (lower case).
std::vector<std::string> importsOutside(const PeFile& file, const std::vector<std::string>& allowed);

}  // namespace orvane::pe
