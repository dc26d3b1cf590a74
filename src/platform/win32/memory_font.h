// A font face held in memory (TrueType/OpenType bytes) made available to this process only
// (AddFontMemResourceEx) and selected into a memory device context at a given height.
#pragma once

#include <windows.h>

#include <cstddef>
#include <span>
#include <string>

namespace orvane::platform {

// What GDI needs to select a face, read from the font file itself: the family name (name record
// 1, Windows platform) and the style within that family (the OS/2 table's bold and italic bits).
// The style is asked for as the family model has it (bold or not), not by the weight class: a
// "Black" face is the regular member of its own family, and asking for its weight class (900)
// would have GDI embolden it further.
struct FaceName {
    std::wstring family;
    bool bold = false;
    bool italic = false;
    bool cubicOutlines = false;  // PostScript (CFF) outlines: cubic curves, not TrueType quadratics
};
// The face's names, or an empty family when the bytes are not a readable sfnt font.
FaceName readFaceName(std::span<const std::byte> fontFile);

// A memory device context with the face selected at `height` (CreateFont's meaning: negative is
// the em height in pixels). Check ok(); the font and the context are released together.
class MemoryFontDc {
public:
    MemoryFontDc(std::span<const std::byte> fontFile, int height);
    ~MemoryFontDc();
    MemoryFontDc(const MemoryFontDc&) = delete;
    MemoryFontDc& operator=(const MemoryFontDc&) = delete;

    bool ok() const { return dc_ != nullptr && font_ != nullptr; }
    HDC dc() const { return dc_; }

private:
    HDC dc_ = nullptr;
    HFONT font_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

}  // namespace orvane::platform
