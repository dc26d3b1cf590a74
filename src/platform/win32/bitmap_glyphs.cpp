// Bitmap glyphs with GDI (bitmap_glyphs.h): each character's 1-bit glyph image and metrics, as
// wglUseFontBitmaps would turn them into glBitmap calls.
#include "platform/bitmap_glyphs.h"

#include <algorithm>

#include "platform/win32/memory_font.h"

namespace orvane::platform {
namespace {

constexpr MAT2 IDENTITY = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};

GlyphBitmap glyphOf(HDC dc, int code) {
    GlyphBitmap glyph;
    GLYPHMETRICS metrics{};
    const UINT character = static_cast<UINT>(code);
    const DWORD size = GetGlyphOutlineA(dc, character, GGO_BITMAP, &metrics, 0, nullptr, &IDENTITY);
    if (size == GDI_ERROR) return glyph;  // a glyph the face lacks draws nothing
    glyph.advance = static_cast<float>(metrics.gmCellIncX);
    if (size == 0) return glyph;  // a blank glyph (the space) only moves the pen
    std::vector<std::uint8_t> image(size);
    if (GetGlyphOutlineA(dc, character, GGO_BITMAP, &metrics, size, image.data(), &IDENTITY) == GDI_ERROR) return glyph;

    glyph.width = static_cast<int>(metrics.gmBlackBoxX);
    glyph.height = static_cast<int>(metrics.gmBlackBoxY);
    glyph.originX = static_cast<float>(-metrics.gmptGlyphOrigin.x);
    glyph.originY = static_cast<float>(glyph.height - metrics.gmptGlyphOrigin.y);
    // GDI's rows are top first and padded to 4 bytes, most significant bit leftmost; glBitmap
    // wants the bottom row first with the same padding.
    const std::size_t stride = static_cast<std::size_t>((glyph.width + 31) / 32 * 4);
    if (stride * static_cast<std::size_t>(glyph.height) > image.size()) return GlyphBitmap{};
    glyph.bits.assign(stride * static_cast<std::size_t>(glyph.height), 0);
    for (int row = 0; row < glyph.height; ++row)
        std::copy_n(image.data() + static_cast<std::size_t>(row) * stride, stride,
                    glyph.bits.data() + static_cast<std::size_t>(glyph.height - 1 - row) * stride);
    return glyph;
}

}  // namespace

std::vector<GlyphBitmap> renderBitmapGlyphs(std::span<const std::byte> fontFile, int pixelHeight) {
    MemoryFontDc font(fontFile, -pixelHeight);  // negative: the em height, as FreeType's pixel size
    if (!font.ok()) return {};
    std::vector<GlyphBitmap> glyphs;
    glyphs.reserve(GLYPH_COUNT);
    for (int c = FIRST_GLYPH; c < FIRST_GLYPH + GLYPH_COUNT; ++c) glyphs.push_back(glyphOf(font.dc(), c));
    return glyphs;
}

}  // namespace orvane::platform
