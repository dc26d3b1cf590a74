/*
 * Builds a scene's textures and meshes without OpenGL. BuildScope installs the asset pack and the
 * active registry for its lifetime, and the build functions run each node's operations while it is
 * alive.
 */
#include "orvane_tool/scene_build.h"

#include "mesh/mesh_ops.h"
#include "scene/active_registry.h"
#include "texture/asset_pack.h"
#include "texture/texture_work.h"

namespace orvane::tool {

BuildScope::BuildScope(NodeRegistry& registry, std::span<const std::byte> pack) {
    setAssetPack(pack);
    setActiveRegistry(&registry);
}

BuildScope::~BuildScope() {
    // The two views are cleared in the reverse order they were set, so neither one outlives the
    // registry or pack passed to the constructor.
    setActiveRegistry(nullptr);
    setAssetPack({});
}

void buildAllTextures(NodeRegistry& registry) {
    resetTextureWork();
    for (SceneNode& texture : registry.list(NodeCategory::Texture)) {
        texture.applyBuildOps();
        texture.applyAnimOps();
    }
}

namespace {

void applyWithoutText(MeshNode& mesh, const PtrList<Operation>& ops) {
    // Disabled operations are skipped as well as MESH_TEXT; every other operation is applied in
    // list order.
    for (Operation& op : ops)
        if (op.enabled() && op.opType() != MESH_TEXT) mesh.applyOp(op);
}

}  // namespace

void buildMeshArrays(MeshNode& mesh) {
    applyWithoutText(mesh, mesh.animOps);
    applyWithoutText(mesh, mesh.buildOps);
    mesh.buildGeometry();
}

}  // namespace orvane::tool
