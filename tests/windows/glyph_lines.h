// The glyph data of the two demo faces as text lines, the same on every build, so a Windows and a
// Linux build can be compared line by line:
//   bitmap FACE CODE WIDTH HEIGHT ORIGIN-X ORIGIN-Y ADVANCE SET-BITS   (characters 32-127, pixels)
//   outline FACE CODE CONTOURS CORNERS ADVANCE MIN-X MIN-Y MAX-X MAX-Y  (codes 32-126, em units)
// FACE is 0 for the overlay face and 1 for the 3D text face.
#pragma once

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cstdio>
#include <span>
#include <string>

#include "platform/bitmap_glyphs.h"
#include "platform/outline_glyphs.h"

namespace orvane {

inline std::string glyphLines(std::span<const std::byte> overlayFace, std::span<const std::byte> textFace,
                              int pixelHeight) {
    std::string out;
    char line[200];
    const std::span<const std::byte> faces[2] = {overlayFace, textFace};
    for (int face = 0; face < 2; ++face) {
        const auto bitmaps = platform::renderBitmapGlyphs(faces[face], pixelHeight);
        for (std::size_t i = 0; i < bitmaps.size(); ++i) {
            const platform::GlyphBitmap& g = bitmaps[i];
            int bits = 0;
            for (std::uint8_t b : g.bits) bits += std::popcount(b);
            std::snprintf(line, sizeof line, "bitmap %d %d %d %d %g %g %g %d\n", face,
                          platform::FIRST_GLYPH + static_cast<int>(i), g.width, g.height, g.originX, g.originY,
                          g.advance, bits);
            out += line;
        }
        const platform::OutlineFont font = platform::loadOutlineFont(faces[face], 0.001f);
        for (int code = 32; code < 127 && code < static_cast<int>(font.glyphs.size()); ++code) {
            const platform::GlyphOutline& g = font.glyphs[static_cast<std::size_t>(code)];
            std::size_t corners = 0;
            float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
            for (const auto& contour : g.contours) {
                corners += contour.size();
                for (const platform::OutlinePoint& p : contour) {
                    minX = std::min(minX, p.x), minY = std::min(minY, p.y);
                    maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
                }
            }
            if (corners == 0) minX = minY = maxX = maxY = 0.0f;
            std::snprintf(line, sizeof line, "outline %d %d %zu %zu %.4f %.4f %.4f %.4f %.4f\n", face, code,
                          g.contours.size(), corners, g.advance, minX, minY, maxX, maxY);
            out += line;
        }
    }
    return out;
}

}  // namespace orvane
