// Building a scene's textures and meshes in the tool as the demo's build pass does, without
// OpenGL: each node's buildContent, the part of its build before the upload.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "mesh/mesh_node.h"
#include "orvane_tool/cli/tool_args.h"
#include "orvane_tool/files/pack_file.h"
#include "scene/clock_node.h"
#include "scene/scene_node.h"

namespace orvane::tool {

// The scene of a "SCENE.bin INDEX [--pack PACK.pak]" command, loaded as the demo loads it, with
// INDEX naming a node of one category.
struct CommandScene {
    std::optional<PackFile> pack;
    NodeRegistry registry;
    ClockNode clock;
    int index = -1;

    std::span<const std::byte> packBytes() const {
        return pack ? std::span<const std::byte>(pack->bytes) : std::span<const std::byte>();
    }
    SceneNode& node(NodeCategory category) { return *registry.list(category).get(index); }
};

// Reads the command's positional SCENE.bin and INDEX and its --pack; `what` names the category
// in messages ("texture", "mesh"). Empty after printing the error, with `code` the exit code.
std::unique_ptr<CommandScene> loadCommandScene(const ParsedArgs& args, const ToolCommand& command,
                                               NodeCategory category, const char* what, std::ostream& err, int& code);

// One build's scene: the scene state started with the registry and asset pack (the engine keeps
// only views of them) for the length of the scope, and reset again when it ends.
class BuildScope {
public:
    BuildScope(NodeRegistry& registry, std::span<const std::byte> pack);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

// Every texture in script order (TextureNode::buildContent). The working state starts as at
// start-up, so store slots and the random state carry from one texture to the next as in the
// demo.
void buildAllTextures(NodeRegistry& registry);
// The same for textures 0 to `last` only.
void buildTextures(NodeRegistry& registry, int last);

// A mesh as its build does it minus the upload (MeshNode::buildContent): its arrays and
// GPU-ready geometry. 3D text keeps its string and depth for an upload that never comes here;
// it leaves the arrays as they are.
void buildMeshArrays(MeshNode& mesh);

}  // namespace orvane::tool
