// The flat front face of a 3D text glyph: its outline polygons filled (non-zero winding, so
// overlapping contours fill once) and cut into triangles by the GLU tessellator. Works on the
// CPU only; no GL context is needed.
#pragma once

#include <vector>

#include "platform/outline_glyphs.h"

namespace orvane {

// Triangles, three corners each, counter-clockwise seen from +z, in the glyph's em units.
// Empty for a glyph without contours, and when the tessellator refuses the outline.
std::vector<platform::OutlinePoint> tessellateGlyph(const platform::GlyphOutline& glyph);

}  // namespace orvane
