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
    constexpr OpParams P = opParams(MESH_OPS, MESH_TRANSFORM);
    mesh.position = distances(op, P["x"]);
    mesh.rotation = vec3(op, P["rot_x"]);
    mesh.scale = {1.0f + 0.1f * op.param(P["scale_x"]), 1.0f + 0.1f * op.param(P["scale_y"]),
                  1.0f + 0.1f * op.param(P["scale_z"])};
}

// Parameters 0-2 ambient, 3-5 diffuse, 6-8 specular (0..255 each, alpha 1), 9 shininess.
void applyMeshColours(MeshNode& mesh, const Operation& op) {
    constexpr OpParams P = opParams(MESH_OPS, MESH_COLOURS);
    mesh.material.ambient = colour(op, P["ambient_red"]);
    mesh.material.diffuse = colour(op, P["diffuse_red"]);
    mesh.material.specular = colour(op, P["specular_red"]);
    mesh.material.shininess = op.param(P["shininess"]);
}

// Parameters 0 and 3: the texture positions of slots 0 and 1; -2 the capture texture, -1 and
// any position naming no texture none.
void applyMeshTextures(MeshNode& mesh, const Operation& op) {
    constexpr OpParams P = opParams(MESH_OPS, MESH_TEXTURES);
    constexpr std::array<int, 2> SLOT_PARAMS{P["base_texture"], P["second_texture"]};
    for (std::size_t slot = 0; slot < 2; ++slot) {
        const std::int32_t k = truncToInt32(op.param(SLOT_PARAMS[slot]));
        mesh.textures[slot] = k == CAPTURE_TEXTURE_INDEX
                                  ? sceneState.meshCaptureTexture
                                  : dynamic_cast<TextureNode*>(activeRegistryNode(NodeCategory::Texture, k));
    }
}

// Parameter 0 blend mode, 3 depth writes when > 0 (not for NaN), 6 cull mode.
void applyMeshRenderState(MeshNode& mesh, const Operation& op) {
    constexpr OpParams P = opParams(MESH_OPS, MESH_RENDER_STATE);
    mesh.material.blendMode = truncToInt32(op.param(P["blend_mode"]));
    mesh.material.depthWrite = op.param(P["depth_write"]) > 0.0f;
    mesh.geometry.cullMode = truncToInt32(op.param(P["cull_mode"]));
}

// Parameter 0: the mesh whose geometry this one draws (itself included); a position naming no
// mesh changes nothing.
void applyMeshInstance(MeshNode& mesh, const Operation& op) {
    constexpr OpParams P = opParams(MESH_OPS, MESH_INSTANCE);
    if (const MeshNode* other = meshAt(truncToInt32(op.param(P["mesh"])))) mesh.sharedGeometry = &other->geometry;
}

// Parameter 0 count, 3-5 offset x32, 6-8 rotation in degrees, 9 uniform scale in percent
// added to 100.
void applyMeshCopies(MeshNode& mesh, const Operation& op) {
    constexpr OpParams P = opParams(MESH_OPS, MESH_COPIES);
    mesh.copyCount = truncToInt32(op.param(P["count"]));
    mesh.copyOffset = distances(op, P["offset_x"]);
    mesh.copyRotation = vec3(op, P["rot_x"]);
    mesh.copyScale = (op.param(P["scale"]) + 100.0f) / 100.0f;
}

// Parameter 0: shader kind 0 (fixed function) to 4. Any other kind keeps the program's texts
// and still turns the program on. The program is rebuilt only when its texts change.
void applyMeshShader(MeshNode& mesh, const Operation& op) {
    constexpr OpParams P = opParams(MESH_OPS, MESH_SHADER);
    const std::int32_t kind = truncToInt32(op.param(P["program"]));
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
    constexpr OpParams P = opParams(MESH_OPS, MESH_PARENT);
    const MeshNode* other = meshAt(truncToInt32(op.param(P["parent"])));
    if (other != &mesh) mesh.parent = other;
}

}  // namespace orvane
