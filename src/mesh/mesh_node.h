// MeshNode: an indexed triangle mesh built once by its build operations (primitives, mesh
// files, 3D text, modifiers), with placement, material, textures and draw options set by its
// anim operations every frame, and a GPU-ready copy of its triangles drawn from buffer objects.
//
// Owns: the four arrays, `geometry` (arrays and GL buffers), the text copy and its display
// lists, and the material's GLSL program. `textures`, `sharedGeometry` and `parent` are plain
// references to nodes the registry owns.
//
// Array model. A mesh is four independent arrays plus triangle corners: corners 3k, 3k+1, 3k+2
// form triangle k, counter-clockwise seen from its front; each corner names a position, a
// normal and a texture coordinate by index, independently (that is how seams are made). The
// counts are the sizes of the vectors (positionCount() ...): nothing depends on a count that
// differs from its array, so no separate count field can drift from it. Arrays are replaced
// only through setPositionCount() and the like, which discard the old contents and zero-fill.
// Invariant kept by every producer: each corner index is below its array's count, and the
// corner count is a multiple of 3; readers still treat an index outside its array as naming
// a zero value, so a broken producer cannot make them read outside a vector.
#pragma once

#include <GL/gl.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "mesh/cull_mode.h"
#include "scene/scene_node.h"
#include "scene/scene_state.h"
#include "scene/vector_types.h"
#include "shading/mesh_material.h"

namespace orvane {

class TextureNode;
namespace platform {
struct OutlineFont;  // the platform's 3D outline font (mesh text)
}

// A texture coordinate: the texture repeats once per unit; v = 0 is the texture's row 0.
struct TexCoord {
    float u = 0.0f;
    float v = 0.0f;
};

// One triangle corner: three independent indices, in this order.
struct MeshCorner {
    std::int32_t positionIndex = 0;
    std::int32_t normalIndex = 0;
    std::int32_t texCoordIndex = 0;
};

// One GPU vertex: 64 bytes, interleaved, all 32-bit floats. The offsets are passed to OpenGL
// as pointer offsets into the vertex buffer; tangent feeds SHADER_TANGENT_ATTRIBUTE (10,
// "mTangent"), binormal SHADER_BINORMAL_ATTRIBUTE (11, "mBinormal"). The last 8 bytes are unused and zero.
struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec3 tangent;
    Vec3 binormal;
    TexCoord texCoord;
    std::array<float, 2> unused{};
};
static_assert(sizeof(MeshVertex) == 64);
static_assert(offsetof(MeshVertex, position) == 0);
static_assert(offsetof(MeshVertex, normal) == 12);
static_assert(offsetof(MeshVertex, tangent) == 24);
static_assert(offsetof(MeshVertex, binormal) == 36);
static_assert(offsetof(MeshVertex, texCoord) == 48);
static_assert(offsetof(MeshVertex, unused) == 56);

// The GPU-ready copy of a mesh: one vertex per corner (never shared), indices the identity
// 0..n-1, both kept on the CPU after the upload. vertexCount() == indexCount() == the mesh's
// corner count after buildGeometry.
struct MeshGeometry {
    GLuint vertexBuffer = 0;  // 0: none
    GLuint indexBuffer = 0;   // 0: none
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::int32_t cullMode = CULL_BACK;

    std::int32_t vertexCount() const { return static_cast<std::int32_t>(vertices.size()); }
    std::int32_t indexCount() const { return static_cast<std::int32_t>(indices.size()); }
};

// Fills every vertex's tangent (the texture's u direction of its triangle, made orthogonal to
// the vertex normal and normalised) and binormal (normal x tangent).
void computeTangents(MeshGeometry& geometry);
// Binds the geometry's buffers, points the vertex arrays into them and draws by its cull mode;
// nothing without buffers. Needs the client states upload() enables.
void drawGeometry(const MeshGeometry& geometry);

// 3D text (filled by MESH_TEXT, its lists made by uploadMeshText, drawn by drawMeshText):
// display list listBase + c draws the glyph of byte c extruded by `depth` and advances by it.
// An empty string means no text.
inline constexpr GLsizei MESH_TEXT_LIST_COUNT = 256;
struct MeshText {
    std::string string;                           // the text; only its first n - 1 bytes are drawn
    GLuint listBase = 0;                          // first of MESH_TEXT_LIST_COUNT lists; 0: none made
    float depth = 0.2f;                           // extrusion depth, scene units
    const platform::OutlineFont* font = nullptr;  // not owned: fonts live until exit
    bool listsPending = false;                    // string or depth changed since the lists were made
    bool uploaded = false;                        // the mesh was uploaded: later texts make lists at once
};

class MeshNode : public SceneNode {
public:
    MeshNode() = default;
    ~MeshNode() override;

    void copyToScratch() override;
    void copyFromScratch() override;
    void applyOp(Operation& op) override;
    void build() override;  // buildContent, then uploadContent
    void clear() override;
    void upload() override;  // buildGeometry, then uploadContent
    void unload() override;  // needs a current GL context when buffers exist
    void draw() override;    // needs a current GL context

    // The build without OpenGL: anim operations, then build operations (3D text keeps its
    // string, depth and font for the upload), then the GPU-ready geometry (buildGeometry).
    // The build pass and the tools both build a mesh's contents through this.
    void buildContent();
    // The GL half of build and upload (needs a current GL context): fresh buffer objects holding
    // `geometry`, then the text's display lists (uploadMeshText).
    void uploadContent();

    // Array replacement: the old contents are discarded, the new array has n zero entries
    // (n below 0 counts as 0).
    void setPositionCount(std::int32_t n);
    void setTexCoordCount(std::int32_t n);
    void setNormalCount(std::int32_t n);
    void setCornerCount(std::int32_t n);

    std::int32_t positionCount() const { return static_cast<std::int32_t>(positions.size()); }
    std::int32_t texCoordCount() const { return static_cast<std::int32_t>(texCoords.size()); }
    std::int32_t normalCount() const { return static_cast<std::int32_t>(normals.size()); }
    std::int32_t cornerCount() const { return static_cast<std::int32_t>(corners.size()); }

    // Ends every primitive and mesh file: one normal (0, 0, 0), every corner's normalIndex 0.
    void finishPrimitive();

    // Rebuilds `geometry` from the arrays (one vertex per corner) and computes its tangents.
    void buildGeometry();
    // Multiplies the current GL matrix by the parents' transforms (root first) and this node's.
    void applyTransformChain() const;

    MeshMaterial material;
    std::array<TextureNode*, 2> textures{};  // [0] base (unit 0), [1] second (unit 1)
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<TexCoord> texCoords;
    std::vector<MeshCorner> corners;
    MeshGeometry geometry;
    const MeshGeometry* sharedGeometry = nullptr;  // drawn instead of `geometry` when set
    const MeshNode* parent = nullptr;              // transform parent
    Vec3 position{0.0f, 0.0f, 0.0f};               // translation, scene units
    Vec3 rotation{0.0f, 0.0f, 0.0f};               // degrees about X, then Y, then Z
    Vec3 scale{1.0f, 1.0f, 1.0f};
    std::int32_t copyCount = 0;  // extra copies drawn; each one adds the copy transform again
    Vec3 copyOffset{0.0f, 0.0f, 0.0f};
    Vec3 copyRotation{0.0f, 0.0f, 0.0f};  // degrees
    float copyScale = 1.0f;               // uniform
    MeshText text;
};

// The parent chain of `node` in the order its transforms apply: the root-most node first and
// `node` itself last. A cycle ends the chain at the first node met again, so it is finite.
std::vector<const MeshNode*> transformChain(const MeshNode& node);

// The texture MESH_TEXTURES names by -2: the rendering context's capture texture, given when a
// scene starts (sceneState.meshCaptureTexture); none (nullptr) without a context.
inline TextureNode*& meshCaptureTexture = sceneState.meshCaptureTexture;

}  // namespace orvane
