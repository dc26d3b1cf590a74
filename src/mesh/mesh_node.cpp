// MeshNode's own behaviour apart from OpenGL: array replacement, clearing and destruction, the
// scratch copies, the build, and the dispatch of operations by type.
#include "mesh/mesh_node.h"

#include "mesh/mesh_operations.h"

namespace orvane {

namespace {

template <typename T>
void replaceArray(std::vector<T>& array, std::int32_t n) {
    std::vector<T> fresh(static_cast<std::size_t>(n < 0 ? 0 : n));  // value-initialised: zeros
    array.swap(fresh);
}

// The process-wide scratch mesh of copyToScratch and copyFromScratch (nothing in the demo
// calls them; they exist for editing tools).
struct ScratchMesh {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<TexCoord> texCoords;
    std::vector<MeshCorner> corners;
};
ScratchMesh& scratchMesh() {
    static ScratchMesh scratch;
    return scratch;
}

}  // namespace

void MeshNode::setPositionCount(std::int32_t n) { replaceArray(positions, n); }
void MeshNode::setTexCoordCount(std::int32_t n) { replaceArray(texCoords, n); }
void MeshNode::setNormalCount(std::int32_t n) { replaceArray(normals, n); }
void MeshNode::setCornerCount(std::int32_t n) { replaceArray(corners, n); }

void MeshNode::finishPrimitive() {
    setNormalCount(1);
    for (MeshCorner& corner : corners) corner.normalIndex = 0;
}

// Frees the arrays and the geometry's CPU copies and drops the references to other meshes;
// material, textures, transform, text and GL objects stay.
void MeshNode::clear() {
    setPositionCount(0);
    setTexCoordCount(0);
    setNormalCount(0);
    setCornerCount(0);
    copyCount = 0;
    geometry.vertices = {};
    geometry.indices = {};
    sharedGeometry = nullptr;
    parent = nullptr;
}

// The geometry's buffer objects are left to the rendering context (they go with it at exit);
// the text's display lists and the program's objects are deleted when they were made. The
// material's program releases itself as a member.
MeshNode::~MeshNode() {
    clear();
    text.string.clear();
    if (text.listBase != 0) glDeleteLists(text.listBase, MESH_TEXT_LIST_COUNT);
}

void MeshNode::copyToScratch() {
    ScratchMesh& s = scratchMesh();
    s.positions = positions;
    s.normals = normals;
    s.texCoords = texCoords;
    s.corners = corners;
}

void MeshNode::copyFromScratch() {
    const ScratchMesh& s = scratchMesh();
    positions = s.positions;
    normals = s.normals;
    texCoords = s.texCoords;
    corners = s.corners;
    buildGeometry();
}

void MeshNode::build() {
    buildContent();
    uploadContent();
}

void MeshNode::buildContent() {
    applyAnimOps();
    applyBuildOps();
    buildGeometry();
}

// Either list may hold any type; the table says which do something (mesh_ops.h).
void MeshNode::applyOp(Operation& op) { runOpFromTable<MESH_OPS>(*this, op); }

}  // namespace orvane
