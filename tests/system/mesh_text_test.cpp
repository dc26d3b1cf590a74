// 3D text on a real driver (Mesa, headless under SDL's offscreen video driver): the outline
// glyphs of the embedded stand-in face (closed polygons in em units, flattened finely enough),
// their tessellated faces (holes kept open, overlaps filled once), one display list per
// character code, and drawing, read back through OpenGL's feedback mode: extrusion depth, the
// advance, and the last character of the text left out.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "mesh/glyph_faces.h"
#include "mesh/mesh_node.h"
#include "mesh/mesh_ops.h"
#include "mesh/mesh_text.h"
#include "platform/display.h"
#include "platform/embedded_resources.h"
#include "platform/outline_glyphs.h"
#include "platform/resources.h"
#include "shell/graphics.h"
#include "system/gl_suite.h"

namespace orvane {
namespace {

using platform::GlyphOutline;
using platform::OutlinePoint;
using Contour = std::vector<OutlinePoint>;

float signedArea(const Contour& c) {
    double twice = 0.0;
    for (std::size_t i = 0; i < c.size(); ++i) {
        const OutlinePoint a = c[i], b = c[(i + 1) % c.size()];
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return static_cast<float>(twice / 2.0);
}

float glyphArea(const GlyphOutline& g) {
    float area = 0.0f;
    for (const Contour& c : g.contours) area += signedArea(c);
    return area;
}

float trianglesArea(const std::vector<OutlinePoint>& t) {
    float area = 0.0f;
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) area += signedArea({t[i], t[i + 1], t[i + 2]});
    return area;
}

platform::OutlineFont standInFont(float deviation) {
    const auto face = platform::findResource(platform::RESOURCE_FONT_TEXT_3D);
    EXPECT_TRUE(face.has_value());
    return face ? platform::loadOutlineFont(*face, deviation) : platform::OutlineFont{};
}

class TextMesh : public test::GlSuite {
protected:
    static void applyText(MeshNode& mesh, const std::string& name, float p0) {
        Operation op;
        op.word = OP_ENABLED | MESH_TEXT;
        op.name = name;
        op.setParam(0, p0);
        mesh.applyOp(op);
        uploadMeshText(mesh);  // the lists are made at the mesh's upload
    }
};

TEST_F(TextMesh, GlyphOutlinesAreClosedPolygonsInEmUnitsFilledOnTheLeft) {
    const platform::OutlineFont font = standInFont(0.001f);
    ASSERT_EQ(font.glyphs.size(), 255u);
    // Outer boundaries run counter-clockwise, holes clockwise.
    const struct {
        char letter;
        std::size_t outer, holes;
    } letters[] = {{'I', 1, 0}, {'O', 1, 1}, {'A', 1, 1}, {'B', 1, 2}, {'8', 1, 2}};
    for (const auto& l : letters) {
        SCOPED_TRACE(std::string(1, l.letter));
        const GlyphOutline& g = font.glyphs[static_cast<unsigned char>(l.letter)];
        std::size_t outer = 0, holes = 0;
        for (const Contour& c : g.contours) {
            ASSERT_GE(c.size(), 3u);
            for (std::size_t i = 0; i < c.size(); ++i) {
                const OutlinePoint a = c[i], b = c[(i + 1) % c.size()];
                EXPECT_FALSE(a.x == b.x && a.y == b.y) << "corner " << i << " repeats";
            }
            (signedArea(c) > 0.0f ? outer : holes) += 1;
        }
        EXPECT_EQ(outer, l.outer);
        EXPECT_EQ(holes, l.holes);
        EXPECT_GT(g.advance, 0.2f);
        EXPECT_LT(g.advance, 1.2f);
    }
    // The em is one unit: 'H' stands on the baseline and reaches the cap height (about 0.73 em).
    float low = 1.0f, high = -1.0f;
    for (const Contour& c : font.glyphs['H'].contours)
        for (const OutlinePoint p : c) low = std::min(low, p.y), high = std::max(high, p.y);
    EXPECT_NEAR(low, 0.0f, 1e-6f);
    EXPECT_GT(high, 0.65f);
    EXPECT_LT(high, 0.8f);
    // A space has an advance and nothing to draw; a code the face lacks has neither.
    EXPECT_TRUE(font.glyphs[' '].contours.empty());
    EXPECT_GT(font.glyphs[' '].advance, 0.1f);
    EXPECT_TRUE(font.glyphs[0x81].contours.empty());
    EXPECT_EQ(font.glyphs[0x81].advance, 0.0f);
    // Western code page: 0x80 is the euro sign, not a C1 control.
    EXPECT_FALSE(font.glyphs[0x80].contours.empty());
}

// Chords within 0.001 em of the curve: against a far finer flattening, the area of a round
// letter moves by less than its outline's length times the deviation.
TEST_F(TextMesh, CurvesAreFlattenedToTheDeviation) {
    const platform::OutlineFont coarse = standInFont(0.001f);
    const platform::OutlineFont fine = standInFont(0.00001f);
    ASSERT_FALSE(coarse.glyphs.empty());
    ASSERT_FALSE(fine.glyphs.empty());
    for (const char letter : {'O', 'S', 'e'}) {
        SCOPED_TRACE(std::string(1, letter));
        const GlyphOutline& c = coarse.glyphs[static_cast<unsigned char>(letter)];
        const GlyphOutline& f = fine.glyphs[static_cast<unsigned char>(letter)];
        double length = 0.0;
        std::size_t coarseCorners = 0, fineCorners = 0;
        for (const Contour& contour : f.contours) {
            fineCorners += contour.size();
            for (std::size_t i = 0; i < contour.size(); ++i) {
                const OutlinePoint a = contour[i], b = contour[(i + 1) % contour.size()];
                length += std::hypot(b.x - a.x, b.y - a.y);
            }
        }
        for (const Contour& contour : c.contours) coarseCorners += contour.size();
        EXPECT_LT(std::fabs(glyphArea(c) - glyphArea(f)), length * 0.001);
        EXPECT_GT(std::fabs(glyphArea(c) - glyphArea(f)), 0.0f) << "the coarse one is a polygon, not the curve";
        EXPECT_GT(fineCorners, coarseCorners);
    }
}

TEST_F(TextMesh, FacesFillTheOutlineOnceAndFaceUp) {
    const platform::OutlineFont font = standInFont(0.001f);
    ASSERT_FALSE(font.glyphs.empty());
    for (const char letter : {'O', 'B', 'A', 'W'}) {
        SCOPED_TRACE(std::string(1, letter));
        const GlyphOutline& g = font.glyphs[static_cast<unsigned char>(letter)];
        const std::vector<OutlinePoint> triangles = tessellateGlyph(g);
        ASSERT_FALSE(triangles.empty());
        ASSERT_EQ(triangles.size() % 3, 0u);
        for (std::size_t i = 0; i < triangles.size(); i += 3)
            ASSERT_GT(signedArea({triangles[i], triangles[i + 1], triangles[i + 2]}), 0.0f) << "triangle " << i / 3;
        EXPECT_NEAR(trianglesArea(triangles), glyphArea(g), 1e-4f) << "holes stay open";
    }
    // Two overlapping squares (2 x 2, overlapping in 1 x 1) fill their union: 7, not 6.
    GlyphOutline overlap;
    overlap.contours = {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {{1, 1}, {3, 1}, {3, 3}, {1, 3}}};
    EXPECT_FLOAT_EQ(trianglesArea(tessellateGlyph(overlap)), 7.0f);
    EXPECT_TRUE(tessellateGlyph(GlyphOutline{}).empty());
}

TEST_F(TextMesh, TextOperationMakesAListPerCharacterCode) {
    MeshNode untouched;
    applyText(untouched, "", 3.0f);  // no name: nothing happens
    EXPECT_TRUE(untouched.text.string.empty());
    EXPECT_EQ(untouched.text.listBase, 0u);
    EXPECT_EQ(untouched.text.depth, 0.2f);

    GLuint firstBlock = 0;
    {
        MeshNode mesh;
        applyText(mesh, "AB", 3.0f);
        EXPECT_EQ(mesh.text.string, "AB");
        EXPECT_EQ(mesh.text.depth, 0.09375f);
        EXPECT_NE(mesh.text.font, nullptr);
        ASSERT_NE(mesh.text.listBase, 0u);
        for (GLuint c = 0; c < 255; ++c) ASSERT_TRUE(glIsList(mesh.text.listBase + c)) << "code " << c;
        firstBlock = mesh.text.listBase;

        // A second text replaces the first one's block.
        applyText(mesh, "CD", 0.0f);
        EXPECT_FALSE(glIsList(firstBlock));
        EXPECT_TRUE(glIsList(mesh.text.listBase + 'C'));
        EXPECT_EQ(mesh.text.string, "CD");
        firstBlock = mesh.text.listBase;
    }
    EXPECT_FALSE(glIsList(firstBlock + 'C')) << "the mesh deletes its lists with itself";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Vertices of the polygons drawn by `draw`, in window coordinates, from the feedback buffer.
struct Feedback {
    std::size_t polygons = 0;
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
};

template <typename Draw>
Feedback feedback(Draw draw) {
    std::vector<GLfloat> buffer(1u << 22);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    glPushMatrix();
    draw();
    glPopMatrix();
    const GLint used = glRenderMode(GL_RENDER);
    EXPECT_GE(used, 0) << "feedback buffer overflow";
    Feedback f;
    for (GLint i = 0; i < used;) {
        const auto token = static_cast<GLenum>(buffer[static_cast<std::size_t>(i)]);
        EXPECT_EQ(token, static_cast<GLenum>(GL_POLYGON_TOKEN));
        if (token != GL_POLYGON_TOKEN) break;
        const auto n = static_cast<GLint>(buffer[static_cast<std::size_t>(i) + 1]);
        for (GLint k = 0; k < n; ++k) {
            const GLfloat* v = &buffer[static_cast<std::size_t>(i + 2 + 3 * k)];
            f.minX = std::min(f.minX, v[0]), f.maxX = std::max(f.maxX, v[0]);
            f.minZ = std::min(f.minZ, v[2]), f.maxZ = std::max(f.maxZ, v[2]);
        }
        ++f.polygons;
        i += 2 + 3 * n;
    }
    return f;
}

TEST_F(TextMesh, DrawingLeavesOutTheLastCharacterAndAdvancesByTheGlyph) {
    glViewport(0, 0, 640, 480);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(-0.9f, 0.0f, 0.0f);
    glScalef(0.25f, 0.25f, 1.0f);  // a few glyphs fit across the view; z stays in em units
    glDisable(GL_CULL_FACE);       // back faces too, for the depth

    MeshNode mesh;
    applyText(mesh, "AB", 3.0f);
    ASSERT_NE(mesh.text.listBase, 0u);
    const GLuint base = mesh.text.listBase;
    const Feedback a = feedback([&] { glCallList(base + 'A'); });
    const Feedback b = feedback([&] { glCallList(base + 'B'); });
    ASSERT_GT(a.polygons, 0u);
    ASSERT_GT(b.polygons, 0u);

    glNormal3f(0.0f, 1.0f, 0.0f);
    const Feedback ab = feedback([&] { drawMeshText(mesh); });
    EXPECT_EQ(ab.polygons, a.polygons) << "\"AB\" draws its 'A' only";
    EXPECT_EQ(ab.maxX, a.maxX);
    // Extruded from z = 0 back to z = -0.09375: window depth (z + 1) / 2.
    EXPECT_FLOAT_EQ(ab.maxZ, 0.5f);
    EXPECT_FLOAT_EQ(ab.minZ, 0.453125f);
    // The text's push and pop keep the caller's normal and list base.
    GLfloat normal[3];
    glGetFloatv(GL_CURRENT_NORMAL, normal);
    EXPECT_EQ(normal[1], 1.0f);
    GLint listBase = -1;
    glGetIntegerv(GL_LIST_BASE, &listBase);
    EXPECT_EQ(listBase, 0);

    mesh.text.string = "ABA";
    EXPECT_EQ(feedback([&] { drawMeshText(mesh); }).polygons, a.polygons + b.polygons);
    mesh.text.string = "A";
    EXPECT_EQ(feedback([&] { drawMeshText(mesh); }).polygons, 0u) << "one character draws nothing";

    // Each glyph moves the next one on by its advance (em units, here 0.25 * 320 pixels per em).
    const platform::OutlineFont font = standInFont(0.001f);
    ASSERT_FALSE(font.glyphs.empty());
    mesh.text.string = "AA.";
    const Feedback aa = feedback([&] { drawMeshText(mesh); });
    EXPECT_NEAR(aa.maxX - a.maxX, font.glyphs['A'].advance * 0.25f * 320.0f, 1e-3f);
    EXPECT_EQ(aa.minX, a.minX);

    glEnable(GL_CULL_FACE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The build's GL-free half keeps the text for the upload, the upload compiles it, and a text
// applied after the upload (an animated MESH_TEXT during playback) compiles its lists at once,
// with its own depth.
TEST_F(TextMesh, ListsAreMadeAtTheUploadAndAtOnceForALaterText) {
    glViewport(0, 0, 640, 480);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glScalef(0.25f, 0.25f, 1.0f);
    glDisable(GL_CULL_FACE);
    auto textOp = [](const char* name, float p0) {
        auto op = std::make_unique<Operation>();
        op->word = OP_ENABLED | MESH_TEXT;
        op->name = name;
        op->setParam(0, p0);
        return op;
    };

    MeshNode mesh;
    mesh.buildOps.append(textOp("AB", 3.0f));
    mesh.buildContent();
    EXPECT_EQ(mesh.text.string, "AB");
    EXPECT_EQ(mesh.text.listBase, 0u) << "no display lists before the upload";
    mesh.uploadContent();
    const GLuint first = mesh.text.listBase;
    ASSERT_NE(first, 0u);
    EXPECT_FLOAT_EQ(feedback([&] { glCallList(first + 'A'); }).minZ, 0.453125f) << "depth 3 / 32";

    mesh.applyOp(*textOp("CD", 0.0f));
    ASSERT_NE(mesh.text.listBase, 0u);
    EXPECT_FALSE(glIsList(first)) << "the earlier block is replaced";
    const Feedback flat = feedback([&] { glCallList(mesh.text.listBase + 'C'); });
    EXPECT_GT(flat.polygons, 0u);
    EXPECT_FLOAT_EQ(flat.minZ, 0.5f);
    EXPECT_FLOAT_EQ(flat.maxZ, 0.5f);

    glEnable(GL_CULL_FACE);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace orvane
