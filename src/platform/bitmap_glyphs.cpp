/*
 * Renders characters 32 to 127 of an in-memory font through FreeType as monochrome bitmaps and
 * repacks each one into glBitmap's layout. The returned vector is indexed by character minus 32.
 */
#include "platform/bitmap_glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/freetype_face.h"

namespace orvane::platform {
namespace {

GlyphBitmap toGlyph(const FT_GlyphSlot slot) {
    const FT_Bitmap& bitmap = slot->bitmap;
    GlyphBitmap glyph;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    // For example, a bitmap 12 rows tall with bitmap_top 9 has its bottom row 3 pixels below the
    // baseline. The advance is 26.6 fixed point, hence the division by 64.
    glyph.originX = static_cast<float>(-slot->bitmap_left);
    glyph.originY = static_cast<float>(glyph.height - slot->bitmap_top);
    glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
    // For example, width 10 gives 4 bytes per row and width 33 gives 8.
    const int stride = (glyph.width + 31) / 32 * 4;  // glBitmap rows padded to 4 bytes
    glyph.bits.assign(static_cast<std::size_t>(stride * glyph.height), 0);
    for (int row = 0; row < glyph.height; ++row) {
        // FreeType stores the top row first; glBitmap wants the bottom row first.
        const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::uint8_t* target = glyph.bits.data() + static_cast<std::size_t>((glyph.height - 1 - row) * stride);
        for (int byte = 0; byte < (glyph.width + 7) / 8; ++byte) target[byte] = source[byte];
    }
    return glyph;
}

}  // namespace

std::vector<GlyphBitmap> renderBitmapGlyphs(std::span<const std::byte> fontFile, int pixelHeight) {
    FreeTypeFace ft;
    // Failing to read the face or to set the size yields an empty vector. FreeTypeFace releases
    // both the library and the face on every return.
    if (!ft.open(fontFile) || FT_Set_Pixel_Sizes(ft.face, 0, static_cast<FT_UInt>(pixelHeight)) != 0) return {};
    std::vector<GlyphBitmap> glyphs;
    glyphs.reserve(GLYPH_COUNT);
    for (int c = FIRST_GLYPH; c < FIRST_GLYPH + GLYPH_COUNT; ++c) {
        if (FT_Load_Char(ft.face, static_cast<FT_ULong>(c), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0 ||
            ft.face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
            glyphs.emplace_back();  // a glyph the face lacks draws nothing
            continue;
        }
        glyphs.push_back(toGlyph(ft.face->glyph));
    }
    return glyphs;
}

}  // namespace orvane::platform
