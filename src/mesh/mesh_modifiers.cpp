// The mesh modifiers: bake a transform into the positions, flat or smooth normals, a twist
// about the Y axis, a texture-coordinate transform, and displacement along the normals by a
// texture's blue channel. None changes a count except MESH_NORMALS, which replaces the
// normals. 32-bit float arithmetic throughout, each product rounded where it is stored.
#include <cmath>
#include <cstdint>

#include "mesh/mesh_math.h"
#include "mesh/mesh_operations.h"
#include "scene/active_registry.h"
#include "scene/float_convert.h"
#include "texture/texture_node.h"

namespace orvane {

using namespace meshmath;

namespace {

// Rotation about X first, then Y, then Z, for row vectors (each counter-clockwise seen from
// the positive axis), with the per-axis scale applied before it: S * R.
Mat3 scaledRotation(Vec3 angles, Vec3 s) {
    const float cx = std::cos(angles.x), sx = std::sin(angles.x);
    const float cy = std::cos(angles.y), sy = std::sin(angles.y);
    const float cz = std::cos(angles.z), sz = std::sin(angles.z);
    const Mat3 r{{
        {cy * cz, cy * sz, -sy},
        {sx * sy * cz - cx * sz, sx * sy * sz + cx * cz, sx * cy},
        {cx * sy * cz + sx * sz, cx * sy * sz - sx * cz, cx * cy},
    }};
    return Mat3{{r.rows[0] * s.x, r.rows[1] * s.y, r.rows[2] * s.z}};
}

int triangleCount(const MeshNode& mesh) { return mesh.cornerCount() / 3; }

Vec3 cornerPosition(const MeshNode& mesh, std::size_t corner) {
    return entryAt(mesh.positions, mesh.corners[corner].positionIndex);
}

}  // namespace

// Parameters 0-2 translation x32, 3-5 rotation about X, Y, Z in degrees, 6-8 scale in percent
// added to 100. Every position p becomes p * S * R + t; normals and texture coordinates stay.
void bakeTransform(MeshNode& mesh, const Operation& op) {
    constexpr OpParams P = opParams(MESH_OPS, MESH_BAKE_TRANSFORM);
    auto p = [&op](int i) { return op.param(i); };
    const Vec3 t{p(P["x"]) / 32.0f, p(P["y"]) / 32.0f, p(P["z"]) / 32.0f};
    const Vec3 angles{degreesToRadians(p(P["rot_x"])), degreesToRadians(p(P["rot_y"])),
                      degreesToRadians(p(P["rot_z"]))};
    const Vec3 s{(p(P["scale_x"]) + 100.0f) / 100.0f, (p(P["scale_y"]) + 100.0f) / 100.0f,
                 (p(P["scale_z"]) + 100.0f) / 100.0f};
    const Mat3 m = scaledRotation(angles, s);
    for (Vec3& p : mesh.positions) p = p * m + t;
}

// Triangle k's normal normalize((q0 - q2) x (q1 - q2)): outward for a counter-clockwise
// triangle, zero for a degenerate one.
std::vector<Vec3> faceNormals(const MeshNode& mesh) {
    std::vector<Vec3> faces(static_cast<std::size_t>(triangleCount(mesh)));
    for (std::size_t k = 0; k < faces.size(); ++k) {
        const Vec3 q0 = cornerPosition(mesh, 3 * k);
        const Vec3 q1 = cornerPosition(mesh, 3 * k + 1);
        const Vec3 q2 = cornerPosition(mesh, 3 * k + 2);
        faces[k] = normalize(cross(q0 - q2, q1 - q2));
    }
    return faces;
}

// One pass over the triangles in order, adding each face normal once to each distinct
// position the triangle names: every position's sum receives the same terms in the same
// (triangle) order as in the definition, so the results are bit-identical.
std::vector<Vec3> smoothNormals(const MeshNode& mesh, const std::vector<Vec3>& faces) {
    std::vector<Vec3> sums(mesh.positions.size());
    const auto count = static_cast<std::int64_t>(sums.size());
    for (std::size_t k = 0; k < faces.size(); ++k) {
        const std::int32_t v0 = mesh.corners[3 * k].positionIndex;
        const std::int32_t v1 = mesh.corners[3 * k + 1].positionIndex;
        const std::int32_t v2 = mesh.corners[3 * k + 2].positionIndex;
        auto add = [&](std::int32_t v) {
            if (v >= 0 && v < count) sums[static_cast<std::size_t>(v)] = sums[static_cast<std::size_t>(v)] + faces[k];
        };
        add(v0);
        if (v1 != v0) add(v1);
        if (v2 != v0 && v2 != v1) add(v2);
    }
    for (Vec3& n : sums) n = normalize(n);
    return sums;
}

// The definition: for each position, walk every triangle and add its face normal when any of
// its corners names the position. Positions x triangles comparisons.
std::vector<Vec3> smoothNormalsByDefinition(const MeshNode& mesh, const std::vector<Vec3>& faces) {
    std::vector<Vec3> normals(mesh.positions.size());
    for (std::size_t v = 0; v < normals.size(); ++v) {
        const auto index = static_cast<std::int32_t>(v);
        Vec3 sum{};
        for (std::size_t k = 0; k < faces.size(); ++k)
            if (mesh.corners[3 * k].positionIndex == index || mesh.corners[3 * k + 1].positionIndex == index ||
                mesh.corners[3 * k + 2].positionIndex == index)
                sum = sum + faces[k];
        normals[v] = normalize(sum);
    }
    return normals;
}

// Parameter 0 > 0 (not NaN): smooth normals, one per position, shared by the corners that name
// the position (positions that merely coincide stay apart); otherwise flat normals, one per
// triangle. A position no triangle uses gets (0, 0, 0).
void computeNormals(MeshNode& mesh, const Operation& op) {
    constexpr OpParams P = opParams(MESH_OPS, MESH_NORMALS);
    const std::vector<Vec3> faces = faceNormals(mesh);
    if (op.param(P["smoothing"]) > 0.0f) {
        mesh.normals = smoothNormals(mesh, faces);
        for (MeshCorner& corner : mesh.corners) corner.normalIndex = corner.positionIndex;
        return;
    }
    mesh.normals = faces;
    for (std::size_t c = 0; c < 3 * faces.size(); ++c) mesh.corners[c].normalIndex = static_cast<std::int32_t>(c / 3);
}

// Parameter 0 strength in degrees (per unit of distance, times 10), 3-5 the centre x32. Each
// position turns about the Y axis through the origin (not through the centre) by an angle
// that grows with its distance from the centre; y never changes.
void twistPositions(MeshNode& mesh, const Operation& op) {
    constexpr OpParams P = opParams(MESH_OPS, MESH_TWIST);
    const float k = degreesToRadians(op.param(P["strength"]));
    const Vec3 c{op.param(P["centre_x"]) / 32.0f, op.param(P["centre_y"]) / 32.0f, op.param(P["centre_z"]) / 32.0f};
    for (Vec3& p : mesh.positions) {
        const Vec3 d = c - p;
        const float angle = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) * k * 10.0f;
        const float co = std::cos(angle);
        const float si = std::sin(angle);
        p = {p.x * co + p.z * si, p.y, p.z * co - p.x * si};
    }
}

// Parameters 0, 1 offset in hundredths; 3, 4 scale in percent added to 100:
// (u, v) := (scale.u u + offset.u, scale.v v + offset.v).
void transformTexCoords(MeshNode& mesh, const Operation& op) {
    constexpr OpParams P = opParams(MESH_OPS, MESH_UV_TRANSFORM);
    const TexCoord offset{op.param(P["offset_u"]) / 100.0f, op.param(P["offset_v"]) / 100.0f};
    const TexCoord scale{(op.param(P["scale_u"]) + 100.0f) / 100.0f, (op.param(P["scale_v"]) + 100.0f) / 100.0f};
    for (TexCoord& t : mesh.texCoords) t = {scale.u * t.u + offset.u, scale.v * t.v + offset.v};
}

namespace {

// Wraps a truncated texture coordinate into 0..size-1. A negative remainder (a negative
// coordinate) is moved up by size, so the texture repeats on that side too.
std::int32_t wrapTexel(float coordinate, std::int32_t size) {
    const std::int32_t i = truncToInt32(static_cast<float>(size) * coordinate) % size;
    return i < 0 ? i + size : i;
}

}  // namespace

// Parameter 0 the texture position (-1 or a position naming no texture: nothing happens),
// 3 the amount. Per corner, in order: the position at its positionIndex moves along the
// normal at the same index (not the corner's normalIndex) by the blue channel h (0..255) of
// the texel at the corner's texture coordinate: p += n * (h * amount) * 0.00001. A position
// shared by m corners moves m times. A position index with no normal at that index (flat
// normals or none computed) gives that corner no displacement.
void displacePositions(MeshNode& mesh, const Operation& op) {
    constexpr OpParams P = opParams(MESH_OPS, MESH_DISPLACE);
    const std::int32_t index = truncToInt32(op.param(P["texture"]));
    if (index == -1) return;
    const auto* texture = dynamic_cast<const TextureNode*>(activeRegistryNode(NodeCategory::Texture, index));
    if (texture == nullptr) return;
    const std::int32_t size = texture->size;
    if (size <= 0 || texture->pixels.size() < static_cast<std::size_t>(size) * static_cast<std::size_t>(size)) return;
    const float amount = op.param(P["amount"]);
    for (const MeshCorner& corner : mesh.corners) {
        const std::int32_t p = corner.positionIndex;
        if (p < 0 || p >= mesh.positionCount() || p >= mesh.normalCount()) continue;
        const TexCoord uv = entryAt(mesh.texCoords, corner.texCoordIndex);
        const std::int32_t row = wrapTexel(uv.v, size);
        const std::int32_t column = wrapTexel(uv.u, size);
        const std::uint32_t texel = texture->pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(size) +
                                                    static_cast<std::size_t>(column)];
        const auto h = static_cast<float>(texel & 0xFFu);
        const float height = h * amount;
        Vec3& position = mesh.positions[static_cast<std::size_t>(p)];
        position = position + mesh.normals[static_cast<std::size_t>(p)] * height * 0.00001f;
    }
}

}  // namespace orvane
