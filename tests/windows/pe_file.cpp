/*
 * Parses a PE/COFF image held in memory into a PeFile. readPe checks the MZ and PE signatures,
 * reads the COFF and optional header fields and the section table, then passes the import and
 * resource directory RVAs to readImports and readResources. Every byte is read through Reader,
 * which throws on an offset past the end. readPe catches any exception, including one from
 * std::stoul, and stores its message in `error`. offsetOf maps RVAs through the section list, so
 * the sections must be read before either directory.
 */
#include "tests/windows/pe_file.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace orvane::pe {
namespace {

// Little-endian reads that throw past the end of the file.
struct Reader {
    const std::vector<std::byte>& b;
    // The only access to the buffer: u16, u32 and cstring are built on it, so each of them throws
    // as soon as any byte it needs lies past the end.
    std::uint32_t u8(std::size_t at) const {
        if (at >= b.size()) throw std::runtime_error("truncated at byte " + std::to_string(at));
        return std::to_integer<std::uint32_t>(b[at]);
    }
    // Little-endian: the bytes 0x4D 0x5A at `at` give 0x5A4D.
    std::uint32_t u16(std::size_t at) const { return u8(at) | u8(at + 1) << 8; }
    std::uint32_t u32(std::size_t at) const { return u16(at) | u16(at + 2) << 16; }
    std::string cstring(std::size_t at, std::size_t limit) const {
        std::string s;
        // Stops at a NUL or after `limit` bytes, so an unterminated 8-byte section name is read
        // whole; a string running off the end throws rather than being cut short.
        for (std::size_t i = 0; i < limit && u8(at + i) != 0; ++i) s += static_cast<char>(u8(at + i));
        return s;
    }
};

// readPe fills these in this order from section header offsets 12, 8, 20 and 16.
struct Section {
    std::uint32_t virtualAddress = 0, virtualSize = 0, rawOffset = 0, rawSize = 0;
};

// The file offset of a relative virtual address, through the section that holds it.
std::size_t offsetOf(const std::vector<Section>& sections, std::uint32_t rva) {
    // The first section that matches wins, and the larger of the two sizes is used. Example:
    // virtualAddress 0x1000 and rawOffset 0x400 map RVA 0x1234 to 0x634.
    for (const Section& s : sections)
        if (rva >= s.virtualAddress && rva - s.virtualAddress < std::max(s.virtualSize, s.rawSize))
            return std::size_t{s.rawOffset} + (rva - s.virtualAddress);
    throw std::runtime_error("address " + std::to_string(rva) + " is in no section");
}

void readImports(const Reader& r, const std::vector<Section>& sections, std::uint32_t rva, PeFile& out) {
    // An RVA of 0 means no imports, including when the directory count does not reach index 1.
    if (rva == 0) return;
    // Import descriptors of 20 bytes, ended by an all-zero one; the name RVA is at +12.
    for (std::size_t at = offsetOf(sections, rva);; at += 20) {
        const std::uint32_t name = r.u32(at + 12);
        // Only three fields of the descriptor are tested for the end.
        if (name == 0 && r.u32(at) == 0 && r.u32(at + 16) == 0) return;
        out.imports.push_back(r.cstring(offsetOf(sections, name), 256));
        // Bounds the loop when the terminator is missing but the descriptors stay inside the file.
        if (out.imports.size() > 4096) throw std::runtime_error("runaway import directory");
    }
}

// Resource directory: type -> id -> language -> data entry (RVA, size). Entries with the high
// bit set in the name are named, not numbered; with it set in the offset they are directories.
void readResources(const Reader& r, const std::vector<Section>& sections, std::uint32_t rva, PeFile& out) {
    if (rva == 0) return;
    // Every entry offset, with its high bit cleared, is relative to this root.
    const std::size_t base = offsetOf(sections, rva);
    auto entries = [&](std::size_t dir) {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> list;  // (name, offset)
        // Named entries (+12) and id entries (+14) are counted together; the 8-byte entries start
        // at +16.
        const std::uint32_t count = r.u16(dir + 12) + r.u16(dir + 14);
        if (count > 65536) throw std::runtime_error("runaway resource directory");
        for (std::uint32_t i = 0; i < count; ++i) list.emplace_back(r.u32(dir + 16 + 8 * i), r.u32(dir + 20 + 8 * i));
        return list;
    };
    constexpr std::uint32_t HIGH = 0x80000000u;
    for (const auto& [type, typeOffset] : entries(base)) {
        if ((type & HIGH) != 0 || (typeOffset & HIGH) == 0) continue;
        for (const auto& [id, idOffset] : entries(base + (typeOffset & ~HIGH))) {
            if ((id & HIGH) != 0 || (idOffset & HIGH) == 0) continue;
            const auto languages = entries(base + (idOffset & ~HIGH));
            // Only the first language is taken; it is skipped if it points to a subdirectory.
            if (languages.empty() || (languages.front().second & HIGH) != 0) continue;
            const std::size_t entry = base + languages.front().second;
            // The data entry holds an RVA at +0, which is mapped through the sections, and a size
            // at +4.
            const std::size_t data = offsetOf(sections, r.u32(entry)), size = r.u32(entry + 4);
            // Written as two comparisons so that data + size cannot overflow.
            if (size > r.b.size() || data > r.b.size() - size) throw std::runtime_error("resource past the end");
            out.resources[{type, id}] = std::vector<std::byte>(r.b.begin() + static_cast<std::ptrdiff_t>(data),
                                                               r.b.begin() + static_cast<std::ptrdiff_t>(data + size));
        }
    }
}

}  // namespace

PeFile readPe(const std::vector<std::byte>& bytes) {
    PeFile out;
    const Reader r{bytes};
    try {
        if (r.u16(0) != 0x5A4D) throw std::runtime_error("no MZ header");
        // The PE header's file offset is stored at 0x3C.
        const std::size_t pe = r.u32(0x3C);
        if (r.u32(pe) != 0x00004550) throw std::runtime_error("no PE signature");
        const std::size_t coff = pe + 4;
        out.machine = static_cast<std::uint16_t>(r.u16(coff));
        const std::uint32_t sectionCount = r.u16(coff + 2);
        out.symbolCount = r.u32(coff + 12);
        // The optional header starts after the 20-byte COFF header; its size, at coff + 16, places
        // the section table.
        const std::size_t optional = coff + 20, optionalSize = r.u16(coff + 16);
        out.magic = static_cast<std::uint16_t>(r.u16(optional));
        if (out.magic != MAGIC_PE32 && out.magic != MAGIC_PE32_PLUS)
            throw std::runtime_error("unknown optional header");
        // The data directories (RVA, size) follow 96 (PE32) or 112 (PE32+) bytes of fields.
        const std::size_t directories = optional + (out.magic == MAGIC_PE32 ? 96 : 112);
        // The directory count is the field just before the directories.
        const std::uint32_t directoryCount = r.u32(directories - 4);
        auto directory = [&](std::uint32_t index) {
            // An index past the count gives 0, which readers treat as absent; only the RVA of each
            // pair is returned.
            return index < directoryCount ? r.u32(directories + 8 * index) : 0;
        };

        // Long section names (.debug_info...) are "/N": offset N into the COFF string table,
        // which follows the symbols (18 bytes each).
        const std::size_t strings = r.u32(coff + 8) + std::size_t{out.symbolCount} * 18;
        std::vector<Section> sections;
        for (std::uint32_t i = 0; i < sectionCount; ++i) {
            const std::size_t at = optional + optionalSize + 40 * std::size_t{i};
            std::string name = r.cstring(at, 8);
            // When there is no symbol table pointer, the name stays "/N".
            if (name.starts_with("/") && r.u32(coff + 8) != 0)
                name = r.cstring(strings + std::stoul(name.substr(1)), 256);
            out.sections.push_back(name);
            sections.push_back({r.u32(at + 12), r.u32(at + 8), r.u32(at + 20), r.u32(at + 16)});
        }
        readImports(r, sections, directory(1), out);
        readResources(r, sections, directory(2), out);
    } catch (const std::exception& e) {
        // Fields read before the throw keep their values.
        out.error = e.what();
    }
    return out;
}

std::vector<std::string> importsOutside(const PeFile& file, const std::vector<std::string>& allowed) {
    std::vector<std::string> outside;
    for (std::string name : file.imports) {
        // Lower-cases a copy, so `allowed` must already be lower case; an import listed twice is
        // reported twice.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) outside.push_back(name);
    }
    return outside;
}

}  // namespace orvane::pe
