// A font face held in memory (TrueType/OpenType bytes) made available to this process only
// (AddFontMemResourceEx) and selected into a memory device context at a given height.
#pragma once

#include <windows.h>

#include <cstddef>
#include <span>
#include <string>

namespace orvane::platform {

// What GDI needs to select a face: the family name (name record 1, Windows platform) and the
// weight class (OS/2 table), read from the font file itself.
struct FaceName {
    std::wstring family;
    int weight = FW_NORMAL;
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
