// A FreeType library and one face opened from a font file in memory, both released together.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstddef>
#include <span>

namespace orvane::platform {

struct FreeTypeFace {
    FreeTypeFace() = default;
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;
    ~FreeTypeFace() {
        if (face != nullptr) FT_Done_Face(face);
        if (library != nullptr) FT_Done_FreeType(library);
    }

    // Face 0 of `fontFile`, which must outlive this object; false when either step fails.
    bool open(std::span<const std::byte> fontFile) {
        return FT_Init_FreeType(&library) == 0 &&
               FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(fontFile.data()),
                                  static_cast<FT_Long>(fontFile.size()), 0, &face) == 0;
    }

    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

}  // namespace orvane::platform
