// Glyph bitmaps for a bitmap font: characters 32 to 127 of a font face rendered at a
// character (em) height in pixels, one bit per pixel, ready for glBitmap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace orvane::platform {

inline constexpr int FIRST_GLYPH = 32;
inline constexpr int GLYPH_COUNT = 96;  // characters 32 to 127

struct GlyphBitmap {
    int width = 0;         // pixels
    int height = 0;        // pixels (rows)
    float originX = 0.0f;  // glBitmap xorig: the bitmap's left edge lies originX pixels left of the pen
    float originY = 0.0f;  // glBitmap yorig: the bitmap's bottom row lies originY pixels below the baseline
    float advance = 0.0f;  // pen advance in pixels
    // Rows bottom first, each padded to whole bytes, most significant bit leftmost (the layout
    // glBitmap reads with the default unpack alignment of 4 and LSB-first off: rows are padded
    // to 4 bytes).
    std::vector<std::uint8_t> bits;
};

// The 96 glyphs of the face in `fontFile` (TrueType/OpenType bytes) at `pixelHeight`; empty
// when the face cannot be read.
std::vector<GlyphBitmap> renderBitmapGlyphs(std::span<const std::byte> fontFile, int pixelHeight);

}  // namespace orvane::platform
