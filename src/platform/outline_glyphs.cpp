// Outline glyphs with FreeType: unscaled outlines, curves flattened to chords (outline_glyphs.h).
#include "platform/outline_glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "platform/freetype_face.h"
#include "platform/outline_flattening.h"

namespace orvane::platform {
namespace {

// FreeType's outline walk feeds the flattener, scaling font units to em.
struct Walk {
    // Set to 1 / units_per_EM; with 2048 units per em, an advance of 1229 units becomes about 0.6
    // em.
    double emPerUnit = 1.0;
    Flattener flattener;

    double em(FT_Pos v) const { return static_cast<double>(v) * emPerUnit; }
};

// Valid only because outlineOf passes &walk as the user pointer of FT_Outline_Decompose.
Walk& of(void* user) { return *static_cast<Walk*>(user); }

int moveTo(const FT_Vector* to, void* user) {
    Walk& w = of(user);
    w.flattener.moveTo(w.em(to->x), w.em(to->y));
    // Returning 0 lets the walk go on; a nonzero value would stop FT_Outline_Decompose with that
    // error.
    return 0;
}
int lineTo(const FT_Vector* to, void* user) {
    Walk& w = of(user);
    w.flattener.lineTo(w.em(to->x), w.em(to->y));
    return 0;
}
int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    Walk& w = of(user);
    w.flattener.conicTo(w.em(control->x), w.em(control->y), w.em(to->x), w.em(to->y));
    return 0;
}
int cubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user) {
    Walk& w = of(user);
    w.flattener.cubicTo(w.em(control1->x), w.em(control1->y), w.em(control2->x), w.em(control2->y), w.em(to->x),
                        w.em(to->y));
    return 0;
}

GlyphOutline outlineOf(FT_Face face, int code, float deviation) {
    GlyphOutline glyph;
    const FT_UInt index = FT_Get_Char_Index(face, westernCodePageToUnicode(code));
    // Index 0 is FreeType's missing glyph; either failure leaves a glyph with no contours and no
    // advance. FT_LOAD_NO_SCALE keeps unhinted font units.
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE) != 0) return glyph;
    const FT_GlyphSlot slot = face->glyph;
    // units_per_EM is nonzero here because loadOutlineFont checks it first.
    const double emPerUnit = 1.0 / face->units_per_EM;
    glyph.advance = static_cast<float>(static_cast<double>(slot->metrics.horiAdvance) * emPerUnit);
    // A glyph in another format, such as a bitmap, keeps its advance but gets no contours.
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return glyph;

    Walk walk;
    walk.emPerUnit = emPerUnit;
    walk.flattener.deviation = deviation;
    // Zero shift and delta pass coordinates through unchanged.
    const FT_Outline_Funcs funcs = {moveTo, lineTo, conicTo, cubicTo, 0, 0};
    // A failed walk keeps the advance and drops any contours already collected.
    if (FT_Outline_Decompose(&slot->outline, &funcs, &walk) != 0) return glyph;
    tidyContours(walk.flattener.contours, FT_Outline_Get_Orientation(&slot->outline) == FT_ORIENTATION_FILL_RIGHT);
    glyph.contours = std::move(walk.flattener.contours);
    return glyph;
}

}  // namespace

OutlineFont loadOutlineFont(std::span<const std::byte> fontFile, float deviation) {
    FreeTypeFace ft;
    // The negated comparison also rejects a NaN deviation; any failure gives a font with no
    // glyphs.
    if (!ft.open(fontFile) || ft.face->units_per_EM == 0 || !(deviation > 0.0f)) return {};
    OutlineFont font;
    font.glyphs.reserve(OUTLINE_CHARACTER_COUNT);
    // One entry per code, including codes the face lacks, so the vector index is the code.
    for (int code = 0; code < OUTLINE_CHARACTER_COUNT; ++code)
        font.glyphs.push_back(outlineOf(ft.face, code, deviation));
    return font;
}

}  // namespace orvane::platform
