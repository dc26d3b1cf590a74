// Drawing a mesh: its geometry by cull mode, the parent transform chain, the 3D text and the
// accumulating draw-time copies. The caller has selected the model-view matrix and set the
// material and textures.
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdint>

#include "gl/gl_context.h"
#include "mesh/mesh_node.h"
#include "mesh/mesh_text.h"

namespace orvane {
namespace {

// A byte offset into the bound buffer object, as the gl*Pointer calls take it.
const void* bufferOffset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

void drawTriangles(const MeshGeometry& geometry) {
    if (!geometryDrawsOn) return;
    glDrawElements(GL_TRIANGLES, geometry.indexCount(), GL_UNSIGNED_INT, bufferOffset(0));
}

// The draws of each cull mode; culling is left as the mode sets it (mode 1 leaves it off).
void drawByCullMode(const MeshGeometry& geometry) {
    switch (geometry.cullMode) {
    case CULL_BACK:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        drawTriangles(geometry);
        break;
    case CULL_NONE:
        glDisable(GL_CULL_FACE);
        drawTriangles(geometry);
        break;
    case CULL_BACK_THEN_FRONT:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        drawTriangles(geometry);  // back faces
        glCullFace(GL_BACK);
        drawTriangles(geometry);  // front faces
        break;
    case CULL_FRONT:
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        drawTriangles(geometry);  // back faces only
        glCullFace(GL_BACK);
        break;
    case CULL_ALL:
    default: break;  // draws nothing
    }
}

void applyTransform(Vec3 translation, Vec3 rotation, Vec3 scale) {
    glTranslatef(translation.x, translation.y, translation.z);
    glRotatef(rotation.x, 1.0f, 0.0f, 0.0f);
    glRotatef(rotation.y, 0.0f, 1.0f, 0.0f);
    glRotatef(rotation.z, 0.0f, 0.0f, 1.0f);
    glScalef(scale.x, scale.y, scale.z);
}

}  // namespace

void drawGeometry(const MeshGeometry& geometry) {
    if (geometry.vertexBuffer == 0 || geometry.indexBuffer == 0) return;
    glExt.glBindBufferARB(GL_ARRAY_BUFFER_ARB, geometry.vertexBuffer);
    glExt.glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, geometry.indexBuffer);
    constexpr auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glVertexPointer(3, GL_FLOAT, stride, bufferOffset(offsetof(MeshVertex, position)));
    glNormalPointer(GL_FLOAT, stride, bufferOffset(offsetof(MeshVertex, normal)));
    glExt.glClientActiveTextureARB(GL_TEXTURE0_ARB);
    glTexCoordPointer(2, GL_FLOAT, stride, bufferOffset(offsetof(MeshVertex, texCoord)));
    const bool tangents = glslAvailable;
    if (tangents) {
        glExt.glVertexAttribPointerARB(SHADER_TANGENT_ATTRIBUTE, 3, GL_FLOAT, GL_TRUE, stride,
                                       bufferOffset(offsetof(MeshVertex, tangent)));
        glExt.glVertexAttribPointerARB(SHADER_BINORMAL_ATTRIBUTE, 3, GL_FLOAT, GL_TRUE, stride,
                                       bufferOffset(offsetof(MeshVertex, binormal)));
        glExt.glEnableVertexAttribArrayARB(SHADER_TANGENT_ATTRIBUTE);
        glExt.glEnableVertexAttribArrayARB(SHADER_BINORMAL_ATTRIBUTE);
    }
    drawByCullMode(geometry);
    if (tangents) {
        glExt.glDisableVertexAttribArrayARB(SHADER_BINORMAL_ATTRIBUTE);
        glExt.glDisableVertexAttribArrayARB(SHADER_TANGENT_ATTRIBUTE);
    }
}

// Walks up the parents until the chain ends or reaches a node already on it (a cycle), then
// reverses: the root-most node first.
std::vector<const MeshNode*> transformChain(const MeshNode& node) {
    std::vector<const MeshNode*> chain;
    for (const MeshNode* n = &node; n != nullptr; n = n->parent) {
        if (std::find(chain.begin(), chain.end(), n) != chain.end()) break;
        chain.push_back(n);
    }
    std::reverse(chain.begin(), chain.end());
    return chain;
}

// A parent contributes only its own transform, never its copies.
void MeshNode::applyTransformChain() const {
    for (const MeshNode* n : transformChain(*this)) applyTransform(n->position, n->rotation, n->scale);
}

// The node's transform, its geometry (another mesh's when it instances one, drawn with that
// mesh's cull mode), its text once, then copyCount copies, each moved by the copy transform
// once more than the one before (the matrix is not pushed between copies).
void MeshNode::draw() {
    glPushMatrix();
    applyTransformChain();
    const MeshGeometry& g = sharedGeometry != nullptr ? *sharedGeometry : geometry;
    drawGeometry(g);
    if (!text.string.empty()) drawMeshText(*this);
    const Vec3 uniformScale{copyScale, copyScale, copyScale};
    for (std::int32_t k = 0; k < copyCount; ++k) {
        applyTransform(copyOffset, copyRotation, uniformScale);
        drawGeometry(g);
    }
    glPopMatrix();
}

}  // namespace orvane
