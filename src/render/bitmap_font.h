// BitmapFont: screen-space text from 96 display lists, one per character 32 to 127, each a
// glBitmap of the glyph that advances the raster position by the glyph's width.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace orvane {

class BitmapFont {
public:
    BitmapFont() = default;
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;
    ~BitmapFont() { destroy(); }

    // Builds the glyph lists from a font file at a character height in pixels (needs the GL
    // context). A face that cannot be read gives lists that only advance nothing and draw nothing.
    void create(std::span<const std::byte> fontFile, int glyphHeight);
    // Draws `text` with its first glyph's origin at pixel (x, y) from the lower-left corner, in the
    // colour current at the call; null prints nothing. Expects the screen-space projection.
    // Characters outside 32-127 are skipped (they would name lists outside the font).
    void print(float x, float y, const char* text) const;
    void destroy();

    std::uint32_t listBase = 0;  // first of the 96 display lists; 0 before creation
};

}  // namespace orvane
