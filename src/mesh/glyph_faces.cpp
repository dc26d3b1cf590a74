// Glyph faces with the GLU tessellator (glyph_faces.h).
#include "mesh/glyph_faces.h"

#include "platform/glu_callbacks.h"

#include <array>
#include <deque>
#include <memory>

namespace orvane {
namespace {

using Corner = std::array<GLdouble, 3>;  // x, y, z as the tessellator takes them

// What the callbacks share. Corners live in a deque so the addresses handed to the
// tessellator stay valid while it adds the corners of crossing edges.
struct Tessellation {
    std::deque<Corner> corners;
    std::vector<platform::OutlinePoint> triangles;
    bool failed = false;
};

Tessellation& of(void* data) { return *static_cast<Tessellation*>(data); }

void ORVANE_GLU_CALLBACK onVertex(void* corner, void* data) {
    const Corner& c = *static_cast<const Corner*>(corner);
    of(data).triangles.push_back({static_cast<float>(c[0]), static_cast<float>(c[1])});
}
void ORVANE_GLU_CALLBACK onCombine(GLdouble coords[3], void* /*neighbours*/[4], GLfloat /*weights*/[4], void** out,
                                   void* data) {
    Tessellation& t = of(data);
    t.corners.push_back({coords[0], coords[1], coords[2]});
    *out = &t.corners.back();
}
// Registering an edge-flag callback makes the tessellator emit separate triangles only (no
// fans or strips); the flags themselves are not needed.
void ORVANE_GLU_CALLBACK onEdgeFlag(GLboolean /*flag*/, void* /*data*/) {}
void ORVANE_GLU_CALLBACK onError(GLenum /*error*/, void* data) { of(data).failed = true; }

template <typename F>
platform::GluCallback callback(F* f) {
    return reinterpret_cast<platform::GluCallback>(f);
}

struct TessDeleter {
    void operator()(GLUtesselator* tess) const { gluDeleteTess(tess); }
};

// Turns every triangle counter-clockwise seen from +z and drops flat ones, whatever order the
// tessellator chose.
void orient(std::vector<platform::OutlinePoint>& triangles) {
    std::vector<platform::OutlinePoint> kept;
    kept.reserve(triangles.size());
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const platform::OutlinePoint a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        const float twiceArea = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (twiceArea > 0.0f) kept.insert(kept.end(), {a, b, c});
        if (twiceArea < 0.0f) kept.insert(kept.end(), {a, c, b});
    }
    triangles = std::move(kept);
}

}  // namespace

std::vector<platform::OutlinePoint> tessellateGlyph(const platform::GlyphOutline& glyph) {
    if (glyph.contours.empty()) return {};
    const std::unique_ptr<GLUtesselator, TessDeleter> tess(gluNewTess());
    if (!tess) return {};
    Tessellation t;
    gluTessCallback(tess.get(), GLU_TESS_VERTEX_DATA, callback(onVertex));
    gluTessCallback(tess.get(), GLU_TESS_COMBINE_DATA, callback(onCombine));
    gluTessCallback(tess.get(), GLU_TESS_EDGE_FLAG_DATA, callback(onEdgeFlag));
    gluTessCallback(tess.get(), GLU_TESS_ERROR_DATA, callback(onError));
    gluTessProperty(tess.get(), GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    gluTessNormal(tess.get(), 0.0, 0.0, 1.0);

    gluTessBeginPolygon(tess.get(), &t);
    for (const std::vector<platform::OutlinePoint>& contour : glyph.contours) {
        gluTessBeginContour(tess.get());
        for (const platform::OutlinePoint& p : contour) {
            t.corners.push_back({p.x, p.y, 0.0});
            gluTessVertex(tess.get(), t.corners.back().data(), &t.corners.back());
        }
        gluTessEndContour(tess.get());
    }
    gluTessEndPolygon(tess.get());
    if (t.failed) return {};
    orient(t.triangles);
    return std::move(t.triangles);
}

}  // namespace orvane
