// Outline glyphs with GDI (outline_glyphs.h): each character's unhinted native outline at a
// height of one em in font units, flattened to chords like the FreeType back end does.
#include "platform/outline_glyphs.h"

#include <cmath>
#include <cstring>

#include "platform/outline_flattening.h"
#include "platform/win32/memory_font.h"

namespace orvane::platform {
namespace {

constexpr MAT2 IDENTITY = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};

// The face's em square in font units, or 0 when the face cannot be selected.
int emSquare(std::span<const std::byte> fontFile) {
    MemoryFontDc probe(fontFile, -1000);
    OUTLINETEXTMETRICW metrics{};
    metrics.otmSize = sizeof metrics;
    if (!probe.ok() || GetOutlineTextMetricsW(probe.dc(), sizeof metrics, &metrics) == 0) return 0;
    return static_cast<int>(metrics.otmEMSquare);
}

// Walks GetGlyphOutline's native buffer (GGO_NATIVE, in font units): polygon headers, each
// followed by its line and spline records. The points are the font's own, so the flattener gets
// exactly the curves FreeType's outline walk gives the Linux build and both draw the same chords
// (GGO_BEZIER would hand over GDI's re-expression of them: for a CFF face, measured under Wine,
// other curves up to 0.002 em away, which moved pixels of the 3D title).
// - TT_PRIM_LINE: corners.
// - TT_PRIM_CSPLINE: cubic Beziers, three points each (a CFF face's native curves).
// - TT_PRIM_QSPLINE: a TrueType face's quadratic B-spline, off-curve points ending on an on-curve
//   one, with the on-curve points between two off-curve ones implied at their midpoints. Wine
//   labels a CFF face's cubics this way too (three points each), so a face with cubic outlines
//   reads every spline record as cubics.
struct NativeWalk {
    double emPerUnit = 1.0;
    bool cubicFace = false;
    Flattener& f;

    static double units(FIXED v) { return v.value + v.fract / 65536.0; }
    // The implied on-curve point between two off-curve ones, halved as FreeType's walk halves
    // integer font units (toward zero), so both builds give the same point.
    static double middle(double a, double b) { return std::trunc((a + b) / 2.0); }

    void cubics(const std::vector<POINTFX>& p) {
        for (std::size_t i = 0; i + 2 < p.size(); i += 3)
            f.cubicTo(units(p[i].x) * emPerUnit, units(p[i].y) * emPerUnit, units(p[i + 1].x) * emPerUnit,
                      units(p[i + 1].y) * emPerUnit, units(p[i + 2].x) * emPerUnit, units(p[i + 2].y) * emPerUnit);
    }
    void quadraticSpline(const std::vector<POINTFX>& p) {
        for (std::size_t i = 0; i + 1 < p.size(); ++i) {
            const double cx = units(p[i].x), cy = units(p[i].y);
            const bool last = i + 2 == p.size();
            const double ex = last ? units(p[i + 1].x) : middle(cx, units(p[i + 1].x));
            const double ey = last ? units(p[i + 1].y) : middle(cy, units(p[i + 1].y));
            f.conicTo(cx * emPerUnit, cy * emPerUnit, ex * emPerUnit, ey * emPerUnit);
        }
    }
    void record(WORD type, const std::vector<POINTFX>& p) {
        if (type == TT_PRIM_CSPLINE || (type == TT_PRIM_QSPLINE && cubicFace)) return cubics(p);
        if (type == TT_PRIM_QSPLINE) return quadraticSpline(p);
        for (const POINTFX& q : p) f.lineTo(units(q.x) * emPerUnit, units(q.y) * emPerUnit);  // TT_PRIM_LINE
    }
    void walk(const std::vector<std::byte>& buffer) {
        std::size_t at = 0;
        while (at + sizeof(TTPOLYGONHEADER) <= buffer.size()) {
            TTPOLYGONHEADER header;
            std::memcpy(&header, buffer.data() + at, sizeof header);
            if (header.cb < sizeof header || at + header.cb > buffer.size()) return;
            f.moveTo(units(header.pfxStart.x) * emPerUnit, units(header.pfxStart.y) * emPerUnit);
            for (std::size_t curve = at + sizeof header; curve + 4 <= at + header.cb;) {
                WORD type = 0, count = 0;
                std::memcpy(&type, buffer.data() + curve, sizeof type);
                std::memcpy(&count, buffer.data() + curve + 2, sizeof count);
                const std::size_t end = curve + 4 + count * sizeof(POINTFX);
                if (end > at + header.cb) return;
                std::vector<POINTFX> points(count);
                std::memcpy(points.data(), buffer.data() + curve + 4, count * sizeof(POINTFX));
                record(type, points);
                curve = end;
            }
            at += header.cb;
        }
    }
};

// Twice the signed area of all contours: negative when the outer ones run clockwise.
double signedArea(const std::vector<std::vector<OutlinePoint>>& contours) {
    double area = 0.0;
    for (const auto& c : contours)
        for (std::size_t i = 0; i < c.size(); ++i) {
            const OutlinePoint& a = c[i];
            const OutlinePoint& b = c[(i + 1) % c.size()];
            area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
        }
    return area;
}

GlyphOutline outlineOf(HDC dc, int code, double emPerUnit, bool cubicFace, float deviation) {
    GlyphOutline glyph;
    const char character = static_cast<char>(code);
    WORD index = 0;
    if (GetGlyphIndicesA(dc, &character, 1, &index, GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR || index == 0xFFFF)
        return glyph;  // no glyph: no contours, no advance
    GLYPHMETRICS metrics{};
    const UINT format = GGO_NATIVE | GGO_UNHINTED;
    const DWORD size = GetGlyphOutlineA(dc, static_cast<UINT>(code), format, &metrics, 0, nullptr, &IDENTITY);
    if (size == GDI_ERROR) return glyph;
    glyph.advance = static_cast<float>(metrics.gmCellIncX * emPerUnit);
    if (size == 0) return glyph;
    std::vector<std::byte> buffer(size);
    if (GetGlyphOutlineA(dc, static_cast<UINT>(code), format, &metrics, size, buffer.data(), &IDENTITY) == GDI_ERROR)
        return glyph;
    Flattener flattener;
    flattener.deviation = deviation;
    NativeWalk{emPerUnit, cubicFace, flattener}.walk(buffer);
    tidyContours(flattener.contours, signedArea(flattener.contours) < 0.0);
    glyph.contours = std::move(flattener.contours);
    return glyph;
}

}  // namespace

OutlineFont loadOutlineFont(std::span<const std::byte> fontFile, float deviation) {
    const int em = emSquare(fontFile);
    if (em <= 0 || !(deviation > 0.0f)) return {};
    MemoryFontDc font(fontFile, -em);  // one pixel per font unit
    if (!font.ok()) return {};
    const bool cubicFace = readFaceName(fontFile).cubicOutlines;
    OutlineFont result;
    result.glyphs.reserve(OUTLINE_CHARACTER_COUNT);
    for (int code = 0; code < OUTLINE_CHARACTER_COUNT; ++code)
        result.glyphs.push_back(outlineOf(font.dc(), code, 1.0 / em, cubicFace, deviation));
    return result;
}

}  // namespace orvane::platform
