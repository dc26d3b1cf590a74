// Outline glyphs with FreeType: unscaled outlines, curves flattened to chords (outline_glyphs.h).
#include "platform/outline_glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/freetype_face.h"

namespace orvane::platform {
namespace {

// The Western Windows code page's characters 0x80-0x9F; 0 where it assigns none.
constexpr std::array<std::uint16_t, 32> WINDOWS_WESTERN_80_9F = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

FT_ULong unicodeOf(int code) {
    if (code >= 0x80 && code <= 0x9F) return WINDOWS_WESTERN_80_9F[static_cast<std::size_t>(code - 0x80)];
    return static_cast<FT_ULong>(code);
}

// Collects the polygons while FreeType walks an outline, in em units.
struct Flattener {
    double emPerUnit = 1.0;
    double deviation = 0.001;  // em
    double penX = 0.0, penY = 0.0;
    std::vector<std::vector<OutlinePoint>> contours;

    void add(double x, double y) {
        contours.back().push_back({static_cast<float>(x), static_cast<float>(y)});
        penX = x;
        penY = y;
    }
    double em(FT_Pos v) const { return static_cast<double>(v) * emPerUnit; }

    // Chords per curve from the curve's second derivative: a chord over a parameter step h
    // strays at most h^2/8 * max|B''| from the curve, so n steps keep within max|B''| / (8 n^2).
    int segmentsFor(double maxSecondDerivative) const {
        const double n = std::ceil(std::sqrt(maxSecondDerivative / (8.0 * deviation)));
        return std::clamp(static_cast<int>(std::min(n, 256.0)), 1, 256);
    }

    void conic(double x1, double y1, double x2, double y2) {
        const double x0 = penX, y0 = penY;
        const int n = segmentsFor(2.0 * std::hypot(x0 - 2 * x1 + x2, y0 - 2 * y1 + y2));
        for (int i = 1; i <= n; ++i) {
            const double t = static_cast<double>(i) / n, s = 1.0 - t;
            add(s * s * x0 + 2 * s * t * x1 + t * t * x2, s * s * y0 + 2 * s * t * y1 + t * t * y2);
        }
    }

    void cubic(double x1, double y1, double x2, double y2, double x3, double y3) {
        const double x0 = penX, y0 = penY;
        const double bend =
            std::max(std::hypot(x0 - 2 * x1 + x2, y0 - 2 * y1 + y2), std::hypot(x1 - 2 * x2 + x3, y1 - 2 * y2 + y3));
        const int n = segmentsFor(6.0 * bend);
        for (int i = 1; i <= n; ++i) {
            const double t = static_cast<double>(i) / n, s = 1.0 - t;
            const double a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, d = t * t * t;
            add(a * x0 + b * x1 + c * x2 + d * x3, a * y0 + b * y1 + c * y2 + d * y3);
        }
    }
};

Flattener& of(void* user) { return *static_cast<Flattener*>(user); }

int moveTo(const FT_Vector* to, void* user) {
    Flattener& f = of(user);
    f.contours.emplace_back();
    f.add(f.em(to->x), f.em(to->y));
    return 0;
}
int lineTo(const FT_Vector* to, void* user) {
    of(user).add(of(user).em(to->x), of(user).em(to->y));
    return 0;
}
int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    Flattener& f = of(user);
    f.conic(f.em(control->x), f.em(control->y), f.em(to->x), f.em(to->y));
    return 0;
}
int cubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user) {
    Flattener& f = of(user);
    f.cubic(f.em(control1->x), f.em(control1->y), f.em(control2->x), f.em(control2->y), f.em(to->x), f.em(to->y));
    return 0;
}

bool samePoint(OutlinePoint a, OutlinePoint b) { return a.x == b.x && a.y == b.y; }

// Drops repeated corners (FreeType's walk ends each contour on its first point) and contours
// left with fewer than three corners; turns contours filled on the right so the fill is on the left.
void tidy(std::vector<std::vector<OutlinePoint>>& contours, bool filledOnRight) {
    for (std::vector<OutlinePoint>& contour : contours) {
        contour.erase(std::unique(contour.begin(), contour.end(), samePoint), contour.end());
        while (contour.size() > 1 && samePoint(contour.front(), contour.back())) contour.pop_back();
        if (filledOnRight) std::reverse(contour.begin(), contour.end());
    }
    std::erase_if(contours, [](const std::vector<OutlinePoint>& c) { return c.size() < 3; });
}

GlyphOutline outlineOf(FT_Face face, int code, float deviation) {
    GlyphOutline glyph;
    const FT_UInt index = FT_Get_Char_Index(face, unicodeOf(code));
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE) != 0) return glyph;
    const FT_GlyphSlot slot = face->glyph;
    const double emPerUnit = 1.0 / face->units_per_EM;
    glyph.advance = static_cast<float>(static_cast<double>(slot->metrics.horiAdvance) * emPerUnit);
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return glyph;

    Flattener flattener;
    flattener.emPerUnit = emPerUnit;
    flattener.deviation = deviation;
    const FT_Outline_Funcs walk = {moveTo, lineTo, conicTo, cubicTo, 0, 0};
    if (FT_Outline_Decompose(&slot->outline, &walk, &flattener) != 0) return glyph;
    tidy(flattener.contours, FT_Outline_Get_Orientation(&slot->outline) == FT_ORIENTATION_FILL_RIGHT);
    glyph.contours = std::move(flattener.contours);
    return glyph;
}

}  // namespace

OutlineFont loadOutlineFont(std::span<const std::byte> fontFile, float deviation) {
    FreeTypeFace ft;
    if (!ft.open(fontFile) || ft.face->units_per_EM == 0 || !(deviation > 0.0f)) return {};
    OutlineFont font;
    font.glyphs.reserve(OUTLINE_CHARACTER_COUNT);
    for (int code = 0; code < OUTLINE_CHARACTER_COUNT; ++code)
        font.glyphs.push_back(outlineOf(ft.face, code, deviation));
    return font;
}

}  // namespace orvane::platform
