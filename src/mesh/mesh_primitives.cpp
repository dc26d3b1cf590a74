// The mesh primitives: a flat grid, a sphere and an open tube. Each replaces all four arrays
// and ends with finishPrimitive (one placeholder normal). Vertex order, index formulas and
// winding are fixed: later operations address positions by index, and texture seams depend on
// which corners share which indices. Arithmetic is 32-bit float unless a comment says
// otherwise. Segment counts are truncated and raised to their minimum; a primitive whose
// counts do not fit a 32-bit index does nothing (its index arithmetic would overflow).
#include <cmath>
#include <cstdint>
#include <optional>

#include "mesh/mesh_math.h"
#include "mesh/mesh_operations.h"
#include "mesh/mesh_sizes.h"
#include "scene/float_convert.h"

namespace orvane {
namespace {

std::int32_t segments(float param, std::int32_t minimum) {
    const std::int32_t n = truncToInt32(param);
    return n < minimum ? minimum : n;
}

// The position, texture-coordinate and corner counts, or none when one exceeds INT32_MAX.
struct PrimitiveCounts {
    std::int32_t positions;
    std::int32_t texCoords;
    std::int32_t corners;
};
std::optional<PrimitiveCounts> fitCounts(std::int64_t positions, std::int64_t texCoords, std::int64_t corners) {
    constexpr std::int64_t limit = INT32_MAX;
    if (positions > limit || texCoords > limit || corners > limit) return std::nullopt;
    return PrimitiveCounts{static_cast<std::int32_t>(positions), static_cast<std::int32_t>(texCoords),
                           static_cast<std::int32_t>(corners)};
}

// A primitive's two segment counts and its array sizes (none when they do not fit); the build
// and primitiveTriangles (mesh_sizes.h) both read them from here.
struct PrimitiveShape {
    std::int32_t first;   // columns, or segments around
    std::int32_t second;  // rows, or segments pole to pole or along
    std::optional<PrimitiveCounts> counts;
};

PrimitiveShape gridShape(const Operation& op) {
    constexpr OpParams P = opParams(MESH_OPS, MESH_GRID);
    const std::int32_t nx = segments(op.param(P["columns"]), 1);
    const std::int32_t ny = segments(op.param(P["rows"]), 1);
    const std::int64_t vertices = (std::int64_t{nx} + 1) * (std::int64_t{ny} + 1);
    return {nx, ny, fitCounts(vertices, vertices, std::int64_t{6} * nx * ny)};
}

PrimitiveShape sphereShape(const Operation& op) {
    constexpr OpParams P = opParams(MESH_OPS, MESH_SPHERE);
    const std::int32_t nu = segments(op.param(P["around"]), 3);
    const std::int32_t nv = segments(op.param(P["pole_to_pole"]), 3);
    return {nu, nv,
            fitCounts((std::int64_t{nu} + 1) * nv + 2, (std::int64_t{nu} + 2) * (std::int64_t{nv} + 2),
                      std::int64_t{6} * nu * nv)};
}

PrimitiveShape tubeShape(const Operation& op) {
    constexpr OpParams P = opParams(MESH_OPS, MESH_TUBE);
    const std::int32_t na = segments(op.param(P["around"]), 1);
    const std::int32_t nl = segments(op.param(P["along"]), 1);
    return {na, nl,
            fitCounts(std::int64_t{na} * (std::int64_t{nl} + 1), (std::int64_t{na} + 1) * (std::int64_t{nl} + 1),
                      std::int64_t{6} * na * nl)};
}

void allocate(MeshNode& mesh, const PrimitiveCounts& counts) {
    mesh.setPositionCount(counts.positions);
    mesh.setTexCoordCount(counts.texCoords);
    mesh.setCornerCount(counts.corners);
}

// Corner c as (position, texture coordinate); normalIndex is set by finishPrimitive.
void setCorner(MeshNode& mesh, std::int32_t c, std::int32_t position, std::int32_t texCoord) {
    mesh.corners[static_cast<std::size_t>(c)] = MeshCorner{position, 0, texCoord};
}

float asFloat(std::int32_t i) { return static_cast<float>(i); }

}  // namespace

// Parameters 0 columns, 1 rows (at least 1), 3 width x32, 4 height x32. A rectangle in the
// z = 0 plane centred on the origin, facing +z; vertex (i, j) has index i * (ny + 1) + j and
// serves as both position and texture coordinate.
void buildGrid(MeshNode& mesh, const Operation& op) {
    constexpr OpParams P = opParams(MESH_OPS, MESH_GRID);
    const auto [nx, ny, counts] = gridShape(op);
    if (!counts) return;
    const float w = op.param(P["width"]) / 32.0f;
    const float h = op.param(P["height"]) / 32.0f;
    const float du = 1.0f / asFloat(nx);
    const float dv = 1.0f / asFloat(ny);
    const float stepX = du * w;
    const float stepY = dv * h;
    allocate(mesh, *counts);

    std::size_t k = 0;
    for (std::int32_t i = 0; i <= nx; ++i)
        for (std::int32_t j = 0; j <= ny; ++j, ++k) {
            mesh.positions[k] = {asFloat(i) * stepX - 0.5f * w, asFloat(j) * stepY - 0.5f * h, 0.0f};
            mesh.texCoords[k] = {asFloat(i) * du, asFloat(j) * dv};
        }

    std::int32_t c = 0;
    for (std::int32_t i = 0; i < nx; ++i)
        for (std::int32_t j = 0; j < ny; ++j, c += 6) {
            const std::int32_t a = i * (ny + 1) + j;
            const std::int32_t b = (i + 1) * (ny + 1) + j;
            const std::int32_t c0 = a + 1;
            const std::int32_t d = b + 1;
            const std::int32_t quad[6] = {a, b, c0, c0, b, d};  // triangles (a, b, c0), (c0, b, d)
            for (std::int32_t e = 0; e < 6; ++e) setCorner(mesh, c + e, quad[e], quad[e]);
        }
    mesh.finishPrimitive();
}

// Parameters 0 segments around, 1 segments pole to pole (at least 3 each), 3 radius x32.
// Poles on the Y axis, v = 0 at the south pole. Ring j (1..nv) holds positions
// (j - 1)(nu + 1) .. (j - 1)(nu + 1) + nu; the north pole N = (nu + 1) nv, the south pole
// S = N + 1. Texture coordinate (i, j) is j (nu + 2) + i, for i 0..nu+1 and j 0..nv+1.
// Positions wrap around the seam, texture coordinates do not. The first band is a fan around
// the south pole, the last one around the north pole; ring nv is used by no triangle.
void buildSphere(MeshNode& mesh, const Operation& op) {
    using meshmath::PI;
    constexpr OpParams P = opParams(MESH_OPS, MESH_SPHERE);
    const auto [nu, nv, counts] = sphereShape(op);
    if (!counts) return;
    const float r = op.param(P["radius"]) / 32.0f;
    const float du = 1.0f / asFloat(nu);
    const float dv = 1.0f / asFloat(nv);
    allocate(mesh, *counts);

    std::size_t k = 0;
    std::size_t t = 0;
    for (std::int32_t j = 0; j <= nv + 1; ++j) {
        const float phi = (asFloat(j) - 0.5f * asFloat(nv)) * dv * PI;
        const bool ring = j >= 1 && j <= nv;
        for (std::int32_t i = 0; i <= nu + 1; ++i, ++t) {
            if (ring && i <= nu) {
                const float theta = asFloat(i) * du * 2.0f * PI;
                mesh.positions[k++] = {std::cos(theta) * r * std::cos(phi), r * std::sin(phi),
                                       std::sin(theta) * r * std::cos(phi)};
            }
            mesh.texCoords[t] = {asFloat(i) * du, asFloat(j) * dv};
        }
    }
    const std::int32_t north = (nu + 1) * nv;
    const std::int32_t south = north + 1;
    mesh.positions[static_cast<std::size_t>(north)] = {0.0f, r, 0.0f};
    mesh.positions[static_cast<std::size_t>(south)] = {0.0f, -r, 0.0f};

    std::int32_t c = 0;
    for (std::int32_t j = 0; j < nv; ++j)
        for (std::int32_t i = 0; i < nu; ++i, c += 6) {
            const std::int32_t i2 = i + 1 > nu - 1 ? 0 : i + 1;
            const std::int32_t A = j == 0 ? south : (j - 1) * (nu + 1) + i;
            const std::int32_t B = j == 0 ? south : (j - 1) * (nu + 1) + i2;
            const std::int32_t C = j == nv - 1 ? north : j * (nu + 1) + i;
            const std::int32_t D = j == nv - 1 ? north : j * (nu + 1) + i2;
            const std::int32_t a = j * (nu + 2) + i;
            const std::int32_t b = a + 1;
            const std::int32_t c1 = (j + 1) * (nu + 2) + i;
            const std::int32_t d = c1 + 1;
            setCorner(mesh, c + 0, A, a);
            setCorner(mesh, c + 1, C, c1);
            setCorner(mesh, c + 2, B, b);
            setCorner(mesh, c + 3, C, c1);
            setCorner(mesh, c + 4, D, d);
            setCorner(mesh, c + 5, B, b);
        }
    mesh.finishPrimitive();
}

// Parameters 0 segments around, 1 segments along (at least 1 each), 3 radius x32, 6 length
// x32. An open cylinder around the Y axis, centred on the origin, one full turn being 6.28
// radians. The point of step i is stored one ring slot further (i2), slot 0 holding the
// point of step na - 1, while texture columns run 0..na: the texture is turned by one segment
// against the angle and the seam closes without a duplicated position. Ring j holds positions
// j na .. j na + na - 1; texture coordinate (i, j) is j (na + 1) + i.
void buildTube(MeshNode& mesh, const Operation& op) {
    constexpr OpParams P = opParams(MESH_OPS, MESH_TUBE);
    const auto [na, nl, counts] = tubeShape(op);
    if (!counts) return;
    const float r = op.param(P["radius"]) / 32.0f;
    const float len = op.param(P["length"]) / 32.0f;
    const float du = 1.0f / asFloat(na);
    const float dv = 1.0f / asFloat(nl);
    allocate(mesh, *counts);

    for (std::int32_t i = 0; i <= na; ++i) {
        const std::int32_t i2 = i + 1 >= na ? 0 : i + 1;
        const float alpha = asFloat(i) * du * 6.28f;
        // Sine and cosine in double precision, times the radius, stored as floats.
        const auto sx = static_cast<float>(std::sin(double{alpha}) * double{r});
        const auto cz = static_cast<float>(std::cos(double{alpha}) * double{r});
        for (std::int32_t j = 0; j <= nl; ++j) {
            const float v = asFloat(j) * dv;
            mesh.texCoords[static_cast<std::size_t>(j * (na + 1) + i)] = {asFloat(i) * du, v};
            if (i >= na) continue;
            mesh.positions[static_cast<std::size_t>(j * na + i2)] = {sx, (v - 0.5f) * len, cz};
            if (j >= nl) continue;
            const std::int32_t p = j * na;         // ring j
            const std::int32_t p1 = (j + 1) * na;  // ring j + 1
            const std::int32_t t = j * (na + 1);   // texture row j
            const std::int32_t t1 = (j + 1) * (na + 1);
            const std::int32_t c = 6 * (j * na + i);
            setCorner(mesh, c + 0, p + i, t + i);
            setCorner(mesh, c + 1, p + i2, t + i + 1);
            setCorner(mesh, c + 2, p1 + i, t1 + i);
            setCorner(mesh, c + 3, p1 + i, t1 + i);
            setCorner(mesh, c + 4, p + i2, t + i + 1);
            setCorner(mesh, c + 5, p1 + i2, t1 + i + 1);
        }
    }
    mesh.finishPrimitive();
}

std::int64_t primitiveTriangles(const Operation& op) {
    const std::uint8_t type = op.opType();
    const PrimitiveShape shape = type == MESH_GRID     ? gridShape(op)
                                 : type == MESH_SPHERE ? sphereShape(op)
                                 : type == MESH_TUBE   ? tubeShape(op)
                                                       : PrimitiveShape{0, 0, std::nullopt};
    return shape.counts ? shape.counts->corners / 3 : 0;
}

}  // namespace orvane
