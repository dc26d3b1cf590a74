// Turning glyph outlines into the flat polygons of outline_glyphs.h, shared by the font back ends:
// curves replaced by chords, repeated corners dropped, contours turned so the fill lies on their
// left, and the Western Windows code page mapped to Unicode.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/outline_glyphs.h"

namespace orvane::platform {

// The Unicode character of single-byte code `code` (0-255) in the Western Windows code page;
// 0 for the few codes that page leaves unassigned.
std::uint32_t westernCodePageToUnicode(int code);

// Collects polygons from an outline walk, in em units; start each contour with moveTo.
struct Flattener {
    double deviation = 0.001;  // em: how far a chord may stray from its curve
    double penX = 0.0, penY = 0.0;
    std::vector<std::vector<OutlinePoint>> contours;

    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void conicTo(double x1, double y1, double x2, double y2);                        // quadratic
    void cubicTo(double x1, double y1, double x2, double y2, double x3, double y3);  // cubic
};

// Drops repeated corners (walks end each contour on its first point) and contours left with
// fewer than three corners; reverses every contour when `filledOnRight`, so the fill is on the left.
void tidyContours(std::vector<std::vector<OutlinePoint>>& contours, bool filledOnRight);

}  // namespace orvane::platform
