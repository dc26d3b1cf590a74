// The GPU-ready geometry: one 64-byte vertex per triangle corner with its tangent basis, the
// identity index array, and their vertex and index buffer objects.
#include <GL/gl.h>
#include <GL/glext.h>

#include "gl/gl_context.h"
#include "mesh/mesh_math.h"
#include "mesh/mesh_operations.h"
#include "mesh/mesh_text.h"

namespace orvane {

using namespace meshmath;

// Vertices are never shared between triangles: vertex i is corner i, index i is i.
void MeshNode::buildGeometry() {
    const std::size_t n = corners.size();
    geometry.vertices.assign(n, MeshVertex{});
    geometry.indices.assign(n, 0u);
    for (std::size_t i = 0; i < n; ++i) {
        const MeshCorner& corner = corners[i];
        MeshVertex& vertex = geometry.vertices[i];
        vertex.position = entryAt(positions, corner.positionIndex);
        vertex.normal = entryAt(normals, corner.normalIndex);
        vertex.texCoord = entryAt(texCoords, corner.texCoordIndex);
        geometry.indices[i] = static_cast<std::uint32_t>(i);
    }
    computeTangents(geometry);
}

// Per triangle, the direction in which the texture's u grows,
//   sdir = (t2 e1 - t1 e2) / (s1 t2 - s2 t1)   (0 when the divisor is 0 or NaN),
// with e1, e2 the edges from the first corner and s, t their u and v differences, added to the
// accumulators of its three vertices. Then per vertex: tangent = normalize(a - n (n . a)),
// binormal = n x tangent (not normalised on its own).
void computeTangents(MeshGeometry& geometry) {
    if (geometry.indices.empty()) return;
    std::vector<MeshVertex>& vertices = geometry.vertices;
    std::vector<Vec3> accumulated(vertices.size());
    const std::size_t triangles = geometry.indices.size() / 3;
    for (std::size_t t = 0; t < triangles; ++t) {
        const std::uint32_t i0 = geometry.indices[3 * t];
        const std::uint32_t i1 = geometry.indices[3 * t + 1];
        const std::uint32_t i2 = geometry.indices[3 * t + 2];
        if (i0 >= vertices.size() || i1 >= vertices.size() || i2 >= vertices.size()) continue;
        const MeshVertex& v0 = vertices[i0];
        const MeshVertex& v1 = vertices[i1];
        const MeshVertex& v2 = vertices[i2];
        const Vec3 e1 = v1.position - v0.position;
        const Vec3 e2 = v2.position - v0.position;
        const float s1 = v1.texCoord.u - v0.texCoord.u;
        const float s2 = v2.texCoord.u - v0.texCoord.u;
        const float t1 = v1.texCoord.v - v0.texCoord.v;
        const float t2 = v2.texCoord.v - v0.texCoord.v;
        const float d = s1 * t2 - s2 * t1;
        const float r = (d < 0.0f || d > 0.0f) ? 1.0f / d : 0.0f;
        const Vec3 sdir{(t2 * e1.x - t1 * e2.x) * r, (t2 * e1.y - t1 * e2.y) * r, (t2 * e1.z - t1 * e2.z) * r};
        accumulated[i0] = accumulated[i0] + sdir;
        accumulated[i1] = accumulated[i1] + sdir;
        accumulated[i2] = accumulated[i2] + sdir;
    }
    for (std::size_t v = 0; v < vertices.size(); ++v) {
        MeshVertex& vertex = vertices[v];
        const Vec3 n = vertex.normal;
        const Vec3 a = accumulated[v];
        vertex.tangent = normalize(a - n * dot(n, a));
        vertex.binormal = cross(n, vertex.tangent);
    }
}

namespace {

// Replaces the buffer objects with fresh ones holding the built geometry and leaves the
// vertex, normal and texture-coordinate client arrays enabled for good (drawGeometry relies on
// them). When either buffer name comes back 0 the geometry stays without buffers.
void uploadBuffers(MeshNode& mesh) {
    mesh.unload();
    MeshGeometry& geometry = mesh.geometry;
    GLuint names[2] = {0, 0};
    glExt.glGenBuffersARB(2, names);
    geometry.vertexBuffer = names[0];
    geometry.indexBuffer = names[1];
    if (names[0] == 0 || names[1] == 0) return;
    glExt.glBindBufferARB(GL_ARRAY_BUFFER_ARB, geometry.vertexBuffer);
    glExt.glBufferDataARB(GL_ARRAY_BUFFER_ARB,
                          static_cast<GLsizeiptrARB>(geometry.vertices.size() * sizeof(MeshVertex)),
                          geometry.vertices.data(), GL_STATIC_DRAW_ARB);
    glExt.glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, geometry.indexBuffer);
    glExt.glBufferDataARB(GL_ELEMENT_ARRAY_BUFFER_ARB,
                          static_cast<GLsizeiptrARB>(geometry.indices.size() * sizeof(std::uint32_t)),
                          geometry.indices.data(), GL_STATIC_DRAW_ARB);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glExt.glClientActiveTextureARB(GL_TEXTURE0_ARB);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

}  // namespace

void MeshNode::upload() {
    buildGeometry();
    uploadContent();
}

void MeshNode::uploadContent() {
    uploadBuffers(*this);
    uploadMeshText(*this);
}

void MeshNode::unload() {
    if (geometry.vertexBuffer != 0) glExt.glDeleteBuffersARB(1, &geometry.vertexBuffer);
    if (geometry.indexBuffer != 0) glExt.glDeleteBuffersARB(1, &geometry.indexBuffer);
    geometry.vertexBuffer = 0;
    geometry.indexBuffer = 0;
}

}  // namespace orvane
