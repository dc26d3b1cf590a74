/*
 * Reads a font file's table directory and its 'name' and 'OS/2' tables to find its family, weight,
 * slant and outline kind. It then registers the bytes with GDI and creates a matching font
 * selected into a memory device context. readFaceName feeds the constructor, and every call shares
 * makeAvailable's single registry.
 */
#include "platform/win32/memory_font.h"

#include <cstdint>
#include <mutex>
#include <set>

namespace orvane::platform {
namespace {

// Big-endian reads that never leave the file (0 past its end).
struct Reader {
    std::span<const std::byte> bytes;
    std::uint32_t u16(std::size_t at) const {
        // Reads past the end give 0, so a truncated file reads as zero tables or zero name
        // records.
        if (at + 2 > bytes.size()) return 0;
        return std::to_integer<std::uint32_t>(bytes[at]) << 8 | std::to_integer<std::uint32_t>(bytes[at + 1]);
    }
    std::uint32_t u32(std::size_t at) const { return u16(at) << 16 | u16(at + 2); }
    // The offset of table `tag` (four characters), or 0 when the font has none.
    std::size_t table(const char* tag) const {
        const std::uint32_t wanted = std::uint32_t(std::uint8_t(tag[0])) << 24 |
                                     std::uint32_t(std::uint8_t(tag[1])) << 16 |
                                     std::uint32_t(std::uint8_t(tag[2])) << 8 | std::uint8_t(tag[3]);
        // The directory's table count sits at offset 4 and its 16-byte records start at 12, each
        // with its tag first and the table's offset 8 bytes in.
        for (std::uint32_t i = 0, n = u16(4); i < n; ++i)
            if (u32(12 + 16 * i) == wanted) return u32(12 + 16 * i + 8);
        return 0;
    }
};

// Registers each font file once for the life of the process; GDI copies the bytes.
bool makeAvailable(std::span<const std::byte> fontFile) {
    static std::mutex lock;
    static std::set<const std::byte*> added;
    std::lock_guard<std::mutex> guard(lock);
    // Keyed by the data address, so the same bytes at another address are registered again; the
    // mutex guards the set across threads.
    if (added.count(fontFile.data()) != 0) return true;
    DWORD faces = 0;
    if (AddFontMemResourceEx(const_cast<std::byte*>(fontFile.data()), static_cast<DWORD>(fontFile.size()), nullptr,
                             &faces) == nullptr)
        return false;
    added.insert(fontFile.data());
    return true;
}

}  // namespace

FaceName readFaceName(std::span<const std::byte> fontFile) {
    const Reader r{fontFile};
    FaceName face;
    if (const std::size_t os2 = r.table("OS/2"); os2 != 0) {
        const std::uint32_t selection = r.u16(os2 + 62);  // fsSelection: bit 0 italic, bit 5 bold
        face.italic = (selection & 1u) != 0;
        face.bold = (selection & 32u) != 0;
    }
    face.cubicOutlines = r.table("CFF ") != 0 || r.table("CFF2") != 0;
    const std::size_t name = r.table("name");
    if (name == 0) return face;
    // The name table holds its record count at +2 and its string storage offset at +4, with
    // 12-byte records from +6; record offsets count from the storage.
    const std::size_t strings = name + r.u16(name + 4);
    for (std::uint32_t i = 0, n = r.u16(name + 2); i < n; ++i) {
        const std::size_t record = name + 6 + 12 * i;
        // Platform 3 (Windows), encoding 1 (Unicode BMP), US English, name 1 (family): UTF-16BE.
        if (r.u16(record) != 3 || r.u16(record + 2) != 1 || r.u16(record + 4) != 0x409 || r.u16(record + 6) != 1)
            continue;
        const std::size_t length = r.u16(record + 8), at = strings + r.u16(record + 10);
        // A string running past the file leaves the family empty, which makes the MemoryFontDc
        // constructor give up.
        if (at + length > fontFile.size()) return face;
        // Each UTF-16 unit becomes one wchar_t; an odd trailing byte is dropped.
        for (std::size_t c = 0; c + 1 < length; c += 2) face.family.push_back(static_cast<wchar_t>(r.u16(at + c)));
        return face;
    }
    return face;
}

MemoryFontDc::MemoryFontDc(std::span<const std::byte> fontFile, int height) {
    const FaceName face = readFaceName(fontFile);
    // A family of LF_FACESIZE characters or more would leave no room for the terminator in
    // lfFaceName.
    if (face.family.empty() || face.family.size() >= LF_FACESIZE || !makeAvailable(fontFile)) return;
    LOGFONTW wanted{};
    // A negative height asks GDI for that character (em) height rather than cell height.
    wanted.lfHeight = height;
    wanted.lfWeight = face.bold ? FW_BOLD : FW_NORMAL;
    wanted.lfItalic = face.italic ? TRUE : FALSE;
    wanted.lfCharSet = ANSI_CHARSET;  // single-byte codes in the Western Windows code page
    wanted.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    wanted.lfQuality = ANTIALIASED_QUALITY;
    // copy writes no terminator; the zero-initialized LOGFONTW already ends the name.
    face.family.copy(wanted.lfFaceName, face.family.size());
    font_ = CreateFontIndirectW(&wanted);
    dc_ = CreateCompatibleDC(nullptr);
    // previous_ keeps the DC's original font so the destructor can put it back.
    if (dc_ != nullptr && font_ != nullptr) previous_ = SelectObject(dc_, font_);
}

MemoryFontDc::~MemoryFontDc() {
    // The font is deselected before DeleteObject, because GDI should not delete an object still
    // selected into a DC.
    if (dc_ != nullptr && previous_ != nullptr) SelectObject(dc_, previous_);
    if (font_ != nullptr) DeleteObject(font_);
    if (dc_ != nullptr) DeleteDC(dc_);
}

}  // namespace orvane::platform
