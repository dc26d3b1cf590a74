// Outline glyphs for 3D text: the glyph outlines of a font face as flat polygons, in plain data.
//
// Units: the em square is 1 (font units divided by units-per-em, unhinted); x to the right,
// y up, origin at the pen position on the baseline. Character codes are single bytes in the
// Western Windows code page (0x80-0x9F as that code page assigns them, the rest equal to
// Unicode), as an ANSI-charset font selects them.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace orvane::platform {

inline constexpr int OUTLINE_CHARACTER_COUNT = 255;  // character codes 0 to 254

struct OutlinePoint {
    float x = 0.0f;
    float y = 0.0f;
};

// One glyph: closed polygons and the pen advance. Each contour lists its corners once (the edge
// from the last corner back to the first closes it; no two cyclically consecutive corners are
// equal) and runs with the filled area on its left: outer boundaries counter-clockwise, holes
// clockwise. A code without a glyph in the face (or a blank one) has no contours; without a
// glyph it also has no advance.
struct GlyphOutline {
    std::vector<std::vector<OutlinePoint>> contours;
    float advance = 0.0f;  // em units
};

// An outline font: the glyphs of character codes 0 to OUTLINE_CHARACTER_COUNT - 1, indexed by
// code; no glyphs when the face could not be read.
struct OutlineFont {
    std::vector<GlyphOutline> glyphs;
};

// The face in `fontFile` (TrueType or OpenType bytes) with every curve replaced by chords that
// stay within `deviation` em of it.
OutlineFont loadOutlineFont(std::span<const std::byte> fontFile, float deviation);

}  // namespace orvane::platform
