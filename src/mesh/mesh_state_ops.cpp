// The mesh state operations (types 0-7): each only sets fields of the node, so they can run
// every frame. Distances arrive x32 and are divided by 32; angles are degrees; other nodes are
// named by their position in the active registry's lists.
#include "mesh/mesh_operations.h"
#include "scene/active_registry.h"
#include "scene/float_convert.h"
#include "texture/texture_node.h"

namespace orvane {
namespace {

constexpr int CAPTURE_TEXTURE_INDEX = -2;

Vec3 vec3(const Operation& op, int first) { return {op.param(first), op.param(first + 1), op.param(first + 2)}; }

Vec3 distances(const Operation& op, int first) {
    return {op.param(first) / 32.0f, op.param(first + 1) / 32.0f, op.param(first + 2) / 32.0f};
}

Rgba colour(const Operation& op, int first) {
    return {op.param(first) / 255.0f, op.param(first + 1) / 255.0f, op.param(first + 2) / 255.0f, 1.0f};
}

MeshNode* meshAt(int index) { return dynamic_cast<MeshNode*>(activeRegistryNode(NodeCategory::Mesh, index)); }

}  // namespace

// Parameters 0-2 position x32, 3-5 rotation in degrees, 6-8 scale as (value - 1) * 10
// (0 means 1, -10 means 0).
void applyMeshTransform(MeshNode& mesh, const Operation& op) {
    mesh.position = distances(op, 0);
    mesh.rotation = vec3(op, 3);
    mesh.scale = {1.0f + 0.1f * op.param(6), 1.0f + 0.1f * op.param(7), 1.0f + 0.1f * op.param(8)};
}

// Parameters 0-2 ambient, 3-5 diffuse, 6-8 specular (0..255 each, alpha 1), 9 shininess.
void applyMeshColours(MeshNode& mesh, const Operation& op) {
    mesh.material.ambient = colour(op, 0);
    mesh.material.diffuse = colour(op, 3);
    mesh.material.specular = colour(op, 6);
    mesh.material.shininess = op.param(9);
}

// Parameters 0 and 3: the texture positions of slots 0 and 1; -2 the capture texture, -1 and
// any position naming no texture none.
void applyMeshTextures(MeshNode& mesh, const Operation& op) {
    for (std::size_t slot = 0; slot < 2; ++slot) {
        const std::int32_t k = truncToInt32(op.param(static_cast<int>(slot) * 3));
        mesh.textures[slot] = k == CAPTURE_TEXTURE_INDEX
                                  ? sceneState.meshCaptureTexture
                                  : dynamic_cast<TextureNode*>(activeRegistryNode(NodeCategory::Texture, k));
    }
}

// Parameter 0 blend mode, 3 depth writes when > 0 (not for NaN), 6 cull mode.
void applyMeshRenderState(MeshNode& mesh, const Operation& op) {
    mesh.material.blendMode = truncToInt32(op.param(0));
    mesh.material.depthWrite = op.param(3) > 0.0f;
    mesh.geometry.cullMode = truncToInt32(op.param(6));
}

// Parameter 0: the mesh whose geometry this one draws (itself included); a position naming no
// mesh changes nothing.
void applyMeshInstance(MeshNode& mesh, const Operation& op) {
    if (const MeshNode* other = meshAt(truncToInt32(op.param(0)))) mesh.sharedGeometry = &other->geometry;
}

// Parameter 0 count, 3-5 offset x32, 6-8 rotation in degrees, 9 uniform scale in percent
// added to 100.
void applyMeshCopies(MeshNode& mesh, const Operation& op) {
    mesh.copyCount = truncToInt32(op.param(0));
    mesh.copyOffset = distances(op, 3);
    mesh.copyRotation = vec3(op, 6);
    mesh.copyScale = (op.param(9) + 100.0f) / 100.0f;
}

// Parameter 0: shader kind 0 (fixed function) to 4. Any other kind keeps the program's texts
// and still turns the program on. The program is rebuilt only when its texts change.
void applyMeshShader(MeshNode& mesh, const Operation& op) {
    const std::int32_t kind = truncToInt32(op.param(0));
    MeshMaterial& material = mesh.material;
    if (kind == SHADER_NONE) {
        material.program.setSources(nullptr, nullptr);
        material.useShader = false;
        return;
    }
    if (kind > SHADER_NONE && kind < SHADER_KIND_COUNT) {
        const ShaderSourcePair pair = shaderSources(kind);
        material.program.setSources(pair.vertex, pair.fragment);
    }
    material.useShader = true;
}

// Parameter 0: the parent mesh. Naming the node itself changes nothing; a position naming no
// mesh clears the parent.
void applyMeshParent(MeshNode& mesh, const Operation& op) {
    const MeshNode* other = meshAt(truncToInt32(op.param(0)));
    if (other != &mesh) mesh.parent = other;
}

}  // namespace orvane
