// Outline glyphs with GDI (outline_glyphs.h): each character's unhinted outline as Bezier curves
// at a height of one em in font units, flattened to chords like the FreeType back end does.
#include "platform/outline_glyphs.h"

#include <cstring>

#include "platform/outline_flattening.h"
#include "platform/win32/memory_font.h"

namespace orvane::platform {
namespace {

constexpr MAT2 IDENTITY = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};

double value(FIXED f) { return f.value + f.fract / 65536.0; }

// The face's em square in font units, or 0 when the face cannot be selected.
int emSquare(std::span<const std::byte> fontFile) {
    MemoryFontDc probe(fontFile, -1000);
    OUTLINETEXTMETRICW metrics{};
    metrics.otmSize = sizeof metrics;
    if (!probe.ok() || GetOutlineTextMetricsW(probe.dc(), sizeof metrics, &metrics) == 0) return 0;
    return static_cast<int>(metrics.otmEMSquare);
}

// Walks GetGlyphOutline's native buffer: polygon headers, each followed by its line and cubic
// Bezier records (TT_PRIM_LINE, TT_PRIM_CSPLINE; GGO_BEZIER asks for cubics only).
void walk(const std::vector<std::byte>& buffer, double emPerUnit, Flattener& f) {
    auto em = [emPerUnit](const POINTFX& p, double& x, double& y) {
        x = value(p.x) * emPerUnit;
        y = value(p.y) * emPerUnit;
    };
    std::size_t at = 0;
    while (at + sizeof(TTPOLYGONHEADER) <= buffer.size()) {
        TTPOLYGONHEADER header;
        std::memcpy(&header, buffer.data() + at, sizeof header);
        if (header.cb < sizeof header || at + header.cb > buffer.size()) return;
        double x = 0, y = 0;
        em(header.pfxStart, x, y);
        f.moveTo(x, y);
        for (std::size_t curve = at + sizeof header; curve + 4 <= at + header.cb;) {
            WORD type = 0, count = 0;
            std::memcpy(&type, buffer.data() + curve, sizeof type);
            std::memcpy(&count, buffer.data() + curve + 2, sizeof count);
            const std::size_t end = curve + 4 + count * sizeof(POINTFX);
            if (end > at + header.cb) return;
            std::vector<POINTFX> points(count);
            std::memcpy(points.data(), buffer.data() + curve + 4, count * sizeof(POINTFX));
            if (type == TT_PRIM_CSPLINE) {
                for (std::size_t i = 0; i + 2 < points.size(); i += 3) {
                    double x1, y1, x2, y2, x3, y3;
                    em(points[i], x1, y1);
                    em(points[i + 1], x2, y2);
                    em(points[i + 2], x3, y3);
                    f.cubicTo(x1, y1, x2, y2, x3, y3);
                }
            } else {  // TT_PRIM_LINE (a quadratic record would need GGO_NATIVE)
                for (const POINTFX& p : points) {
                    em(p, x, y);
                    f.lineTo(x, y);
                }
            }
            curve = end;
        }
        at += header.cb;
    }
}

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

GlyphOutline outlineOf(HDC dc, int code, double emPerUnit, float deviation) {
    GlyphOutline glyph;
    const char character = static_cast<char>(code);
    WORD index = 0;
    if (GetGlyphIndicesA(dc, &character, 1, &index, GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR || index == 0xFFFF)
        return glyph;  // no glyph: no contours, no advance
    GLYPHMETRICS metrics{};
    const UINT format = GGO_BEZIER | GGO_UNHINTED;
    const DWORD size = GetGlyphOutlineA(dc, static_cast<UINT>(code), format, &metrics, 0, nullptr, &IDENTITY);
    if (size == GDI_ERROR) return glyph;
    glyph.advance = static_cast<float>(metrics.gmCellIncX * emPerUnit);
    if (size == 0) return glyph;
    std::vector<std::byte> buffer(size);
    if (GetGlyphOutlineA(dc, static_cast<UINT>(code), format, &metrics, size, buffer.data(), &IDENTITY) == GDI_ERROR)
        return glyph;
    Flattener flattener;
    flattener.deviation = deviation;
    walk(buffer, emPerUnit, flattener);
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
    OutlineFont result;
    result.glyphs.reserve(OUTLINE_CHARACTER_COUNT);
    for (int code = 0; code < OUTLINE_CHARACTER_COUNT; ++code)
        result.glyphs.push_back(outlineOf(font.dc(), code, 1.0 / em, deviation));
    return result;
}

}  // namespace orvane::platform
