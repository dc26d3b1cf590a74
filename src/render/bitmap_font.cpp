#include "render/bitmap_font.h"

#include <GL/gl.h>

#include <string>

#include "gl/gl_context.h"
#include "platform/bitmap_glyphs.h"

namespace orvane {

void BitmapFont::create(std::span<const std::byte> fontFile, int glyphHeight) {
    listBase = glGenLists(platform::GLYPH_COUNT);
    const std::vector<platform::GlyphBitmap> glyphs = platform::renderBitmapGlyphs(fontFile, glyphHeight);
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);  // the glyph rows are padded to 4 bytes
    // A blank glyph (the space) has no image; it still gets a pointer, never null. Mesa (22.3,
    // measured under EGL, GLX and Wine alike) keeps a glBitmap with a null image in a display
    // list but does not move the raster position when the list runs, so every space vanished
    // where the glyph source reports a blank glyph as 0 x 0 (GDI's GetGlyphOutline returns 0
    // bytes); FreeType reports 1 x 1 with a blank row and was not hit.
    static constexpr std::uint8_t BLANK_ROW[4] = {};
    for (int i = 0; i < platform::GLYPH_COUNT; ++i) {
        glNewList(listBase + static_cast<GLuint>(i), GL_COMPILE);
        if (static_cast<std::size_t>(i) < glyphs.size()) {
            const platform::GlyphBitmap& g = glyphs[static_cast<std::size_t>(i)];
            glBitmap(g.width, g.height, g.originX, g.originY, g.advance, 0.0f,
                     g.bits.empty() ? BLANK_ROW : g.bits.data());
        }
        glEndList();
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

void BitmapFont::print(float x, float y, const char* text) const {
    if (text == nullptr) return;
    std::string printable;
    for (const char* c = text; *c != '\0'; ++c)
        if (static_cast<unsigned char>(*c) >= platform::FIRST_GLYPH &&
            static_cast<unsigned char>(*c) < platform::FIRST_GLYPH + platform::GLYPH_COUNT)
            printable += *c;
    setTextureUnits(false, false);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glPushMatrix();
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -1.0f);
    glRasterPos2f(x, y);
    glPushAttrib(GL_LIST_BIT);
    glListBase(listBase - static_cast<GLuint>(platform::FIRST_GLYPH));
    glCallLists(static_cast<GLsizei>(printable.size()), GL_UNSIGNED_BYTE, printable.data());
    glPopMatrix();
    glPopAttrib();
}

void BitmapFont::destroy() {
    if (listBase != 0) glDeleteLists(listBase, platform::GLYPH_COUNT);
    listBase = 0;
}

}  // namespace orvane
