// Building a scene's textures and meshes in the tool as the demo's build pass does, without
// OpenGL: the build operations of each node in the order its build runs them, minus the upload.
#pragma once

#include <span>

#include "mesh/mesh_node.h"
#include "scene/scene_node.h"

namespace orvane::tool {

// The process's asset pack and active registry for the length of one build; the engine keeps
// only views of them, so both are cleared again when the scope ends.
class BuildScope {
public:
    BuildScope(NodeRegistry& registry, std::span<const std::byte> pack);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

// Every texture in script order: build operations, then animated operations. The working
// state starts as at start-up, so store slots and the random state carry from one texture to
// the next as in the demo.
void buildAllTextures(NodeRegistry& registry);

// A mesh as its build does it minus the upload: animated operations, then build operations,
// then the GPU-ready geometry (buildGeometry). MESH_TEXT is skipped: its display lists need
// OpenGL and it leaves the arrays as they are.
void buildMeshArrays(MeshNode& mesh);

}  // namespace orvane::tool
