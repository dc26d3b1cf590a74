// The per-scene state: everything that carries over from one node's build or one frame to the
// next and belongs to the scene being built or played, in one place with one reset.
//
// Whoever starts a scene (the demo's start-up, a scene session, the tools that build scenes,
// test fixtures, benchmarks) calls sceneState.reset(...) with what the scene starts with, and
// reset() with nothing before the registry it named goes away. A new piece of per-scene state
// is a member here (with its start value as the member's initialiser) and nothing else: reset
// puts every member back, so no start of a scene can forget it.
//
// Well-known names stay reachable as the members' names (activeRegistry, assetPack,
// particleSeed, cachedFov, meshCaptureTexture); the old free names refer to these members.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace orvane {

class NodeRegistry;
class TextureNode;

// The particle random generator's state at the start of every scene.
inline constexpr std::uint32_t PARTICLE_SEED_START = 31337303u;

struct SceneState {
    // The registry operations name other nodes in by position (a mesh's textures, instance and
    // parent, the texture a displacement reads); none: every position names no node.
    NodeRegistry* activeRegistry = nullptr;
    // The asset pack the scene plays from (empty: none).
    std::span<const std::byte> assetPack;
    // The texture MESH_TEXTURES names by -2: the rendering context's capture texture; none
    // without a context.
    TextureNode* meshCaptureTexture = nullptr;
    // The particle random generator, shared by every particle system: the order of respawns
    // across systems decides which numbers each particle gets.
    std::uint32_t particleSeed = PARTICLE_SEED_START;
    // The fov for which the camera last loaded a projection (0 before the first, so the first
    // frame loads the camera's own projection); the screen-space routines read it too.
    float cachedFov = 0.0f;
    // The texture working state (texture/texture_work.h, textureWork()) belongs here too. At
    // about 19 MiB it lives in zero-filled static storage of its own (no file space, pages
    // touched on first use) instead of in this struct; reset() puts it back to its start.

    // Starts a scene: every member and the texture working state back to their start values,
    // then the scene's registry, asset pack and the rendering context's capture texture (none
    // without a context); with no arguments, ends one. Defined beside the texture working
    // state it also clears (texture/texture_work.cpp), so it is callable wherever the texture
    // layer is linked.
    void reset(NodeRegistry* registry = nullptr, std::span<const std::byte> pack = {},
               TextureNode* captureTexture = nullptr);
};

// The one scene state of the process.
extern SceneState sceneState;

}  // namespace orvane
