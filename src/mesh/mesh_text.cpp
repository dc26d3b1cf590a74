// MESH_TEXT, the upload of a mesh's text and its drawing (mesh_text.h).
//
// The font is the embedded 3D-text face (resource RESOURCE_FONT_TEXT_3D): its outlines are
// flattened to within TEXT_DEVIATION em and their faces tessellated once per process, the first
// time a text is made; it lives until exit. Each mesh's text then gets its own block of 256
// display lists compiled from it with its own extrusion depth, at the mesh's upload (the mesh
// deletes the block with itself). List base + c, for byte c from 0 to 254:
//   front face  z = 0, normal +z, triangles counter-clockwise seen from +z
//   back face   z = -depth, normal -z, the same triangles reversed
//   sides       one quad per outline edge from z = 0 to z = -depth, normal pointing out of
//               the glyph, counter-clockwise seen from outside
//   then        glTranslatef(advance, 0, 0), so the lists of a string's bytes draw it left
//               to right; em = 1 unit
// List base + 255 is left empty. The operation itself needs no GL context; the upload and the
// drawing do.
#include "mesh/mesh_text.h"

#include <GL/gl.h>

#include <cmath>
#include <optional>
#include <string_view>

#include "gl/gl_context.h"
#include "mesh/glyph_faces.h"
#include "mesh/mesh_sizes.h"
#include "platform/outline_glyphs.h"
#include "platform/resources.h"

namespace orvane {
namespace {

constexpr float TEXT_DEVIATION = 0.001f;  // em: how far a chord may stray from its curve
constexpr float DEPTH_UNITS = 32.0f;      // parameter 0 holds the depth x 32

using platform::GlyphOutline;
using platform::OutlinePoint;

struct TextFont {
    platform::OutlineFont outlines;
    std::vector<std::vector<OutlinePoint>> faces;  // per character code, from tessellateGlyph
};

// Without the resource (a program that registered none) the font is empty and not kept, so a
// later registration in the same process still gets the real face.
const TextFont& textFont() {
    static std::optional<TextFont> font;
    static const TextFont none;
    if (!font) {
        const auto face = platform::findResource(platform::RESOURCE_FONT_TEXT_3D);
        if (!face) return none;
        TextFont& f = font.emplace();
        f.outlines = platform::loadOutlineFont(*face, TEXT_DEVIATION);
        for (const GlyphOutline& glyph : f.outlines.glyphs) f.faces.push_back(tessellateGlyph(glyph));
    }
    return *font;
}

void emitFaces(const std::vector<OutlinePoint>& triangles, float depth) {
    glBegin(GL_TRIANGLES);
    glNormal3f(0.0f, 0.0f, 1.0f);
    for (const OutlinePoint& p : triangles) glVertex3f(p.x, p.y, 0.0f);
    glNormal3f(0.0f, 0.0f, -1.0f);
    for (std::size_t i = triangles.size(); i > 0; --i) glVertex3f(triangles[i - 1].x, triangles[i - 1].y, -depth);
    glEnd();
}

// The filled area lies left of each edge a -> b, so (dy, -dx) points out of the glyph.
void emitSides(const GlyphOutline& glyph, float depth) {
    glBegin(GL_QUADS);
    for (const std::vector<OutlinePoint>& contour : glyph.contours) {
        for (std::size_t i = 0; i < contour.size(); ++i) {
            const OutlinePoint a = contour[i], b = contour[(i + 1) % contour.size()];
            const float dx = b.x - a.x, dy = b.y - a.y;
            const float length = std::sqrt(dx * dx + dy * dy);
            glNormal3f(dy / length, -dx / length, 0.0f);  // corners are distinct: length > 0
            glVertex3f(a.x, a.y, 0.0f);
            glVertex3f(a.x, a.y, -depth);
            glVertex3f(b.x, b.y, -depth);
            glVertex3f(b.x, b.y, 0.0f);
        }
    }
    glEnd();
}

void compileGlyphLists(GLuint listBase, const TextFont& font, float depth) {
    for (std::size_t c = 0; c < font.outlines.glyphs.size(); ++c) {
        const GlyphOutline& glyph = font.outlines.glyphs[c];
        glNewList(listBase + static_cast<GLuint>(c), GL_COMPILE);
        if (!font.faces[c].empty()) {
            emitFaces(font.faces[c], depth);
            emitSides(glyph, depth);
        }
        glTranslatef(glyph.advance, 0.0f, 0.0f);
        glEndList();
    }
}

// Replaces the lists of an earlier text rather than leaking them.
void makeTextLists(MeshText& text) {
    text.listsPending = false;
    if (text.listBase != 0) glDeleteLists(text.listBase, MESH_TEXT_LIST_COUNT);
    text.listBase = glGenLists(MESH_TEXT_LIST_COUNT);
    if (text.listBase != 0) compileGlyphLists(text.listBase, textFont(), text.depth);
}

// The text is a C string: it ends at its first zero byte.
std::string_view cString(std::string_view name) { return name.substr(0, name.find('\0')); }

}  // namespace

// As compileGlyphLists draws them: a glyph's faces twice (front and back), each side quad as two.
std::int64_t meshTextTriangles(std::string_view text) {
    const std::string_view drawn = cString(text);
    if (drawn.empty()) return 0;
    const TextFont& font = textFont();
    std::int64_t triangles = 0;
    for (const char byte : drawn.substr(0, drawn.size() - 1)) {
        const auto c = static_cast<unsigned char>(byte);
        if (c >= font.faces.size() || font.faces[c].empty()) continue;
        triangles += static_cast<std::int64_t>(font.faces[c].size() / 3 * 2);
        for (const auto& contour : font.outlines.glyphs[c].contours)
            triangles += 2 * static_cast<std::int64_t>(contour.size());
    }
    return triangles;
}

void applyMeshText(MeshNode& mesh, const Operation& op) {
    const std::string_view name = cString(op.name);
    if (name.empty()) return;
    MeshText& text = mesh.text;
    text.depth = op.param(0) / DEPTH_UNITS;
    text.string.assign(name);
    text.font = &textFont().outlines;
    text.listsPending = true;
    // After the upload (an animated MESH_TEXT during playback) the lists follow at once.
    if (text.uploaded) makeTextLists(text);
}

void uploadMeshText(MeshNode& mesh) {
    MeshText& text = mesh.text;
    text.uploaded = true;
    if (text.listsPending) makeTextLists(text);
}

// The last byte of the text is not drawn: a one-byte text draws nothing.
void drawMeshText(const MeshNode& mesh) {
    const MeshText& text = mesh.text;
    // For state alone nothing is sent, which leaves the same state: the lists hold only
    // geometry (whose current normal the attribute stack restores) and the glyph advances (on
    // the matrix the mesh pops).
    if (text.string.empty() || !geometryDrawsOn) return;
    glPushAttrib(GL_LIST_BIT | GL_CURRENT_BIT | GL_POLYGON_BIT);
    glListBase(text.listBase);
    glCallLists(static_cast<GLsizei>(text.string.size() - 1), GL_UNSIGNED_BYTE, text.string.data());
    glPopAttrib();
}

}  // namespace orvane
