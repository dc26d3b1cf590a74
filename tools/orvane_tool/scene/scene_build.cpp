/*
 * Loads the scene that a texture or mesh command names, and builds its textures and meshes without
 * a GPU. loadCommandScene reads or compiles the scene, resolves INDEX as a position or an @name,
 * and applies the runaway limits. It then reads the pack, loads the script into a fresh
 * CommandScene, and checks INDEX against the real node count. BuildScope points the shared
 * sceneState at a registry and a pack for its lifetime and resets it at the end. buildTextures and
 * buildMeshArrays run each node's buildContent.
 */
#include "orvane_tool/scene/scene_build.h"

#include <charconv>

#include "orvane_tool/scene/scene_content.h"
#include "orvane_tool/scene/scene_limits.h"
#include "orvane_tool/scene/script_file.h"
#include "render/frame_resources.h"
#include "scene/scene_loader.h"
#include "scene/scene_state.h"
#include "shell/node_factory.h"
#include "texture/texture_node.h"
#include "texture/texture_work.h"

namespace orvane::tool {

// The capture texture is there only when a rendering context is open, as in the demo.
BuildScope::BuildScope(NodeRegistry& registry, std::span<const std::byte> pack) {
    // sceneState keeps views only, so the registry and the pack bytes must outlive the scope.
    sceneState.reset(&registry, pack, frameResources.captureTexture.get());
}

BuildScope::~BuildScope() { sceneState.reset(); }

std::unique_ptr<CommandScene> loadCommandScene(const ParsedArgs& args, const ToolCommand& command,
                                               NodeCategory category, const char* what, std::ostream& err, int& code) {
    const std::string& scenePath = args.positional[0];
    const std::string& indexText = args.positional[1];
    auto scene = std::make_unique<CommandScene>();
    // INDEX is a position, or @name for scene text (looked up once the text is compiled).
    const bool byName = indexText.starts_with('@') && isSceneText(scenePath);
    // from_chars must consume the whole text: '3x' stops at 'x' and is refused, and '-1' parses
    // but is refused as negative.
    const auto parsed = std::from_chars(indexText.data(), indexText.data() + indexText.size(), scene->index);
    if (!byName &&
        (parsed.ec != std::errc() || parsed.ptr != indexText.data() + indexText.size() || scene->index < 0)) {
        code = usageError(command,
                          "INDEX '" + indexText + "' is not a " + what + " position (0, 1, ...) or, for scene text, @name",
                          err);
        return nullptr;
    }
    // From here on every failure is an input error with exit code 1; code becomes 0 only when the
    // scene is returned.
    code = 1;
    // Scene text is compiled in memory, as render and play do; a binary script is read as is.
    LoadedContent text;
    std::optional<ScriptFile> script;
    if (isSceneText(scenePath)) {
        std::string errorPath, error;
        if (!loadSceneFiles(scenePath, {}, {}, text, errorPath, error)) {
            inputError(errorPath, error, err);
            return nullptr;
        }
        // The compiled script is moved into a ScriptFile, so both branches go on with the same
        // script->bytes.
        script = ScriptFile{std::move(text.script), {}};
        if (byName) {
            const auto it = text.names.find(std::string_view(indexText).substr(1));
            // The name must belong to the command's category: a mesh's name given to a texture
            // command reports that no texture has that name.
            if (it == text.names.end() || it->second.first != category) {
                inputError(scenePath, "no " + std::string(what) + " is named '" + indexText + "'", err);
                return nullptr;
            }
            scene->index = it->second.second;
        }
    } else {
        script = readScriptFile(scenePath, Strictness::AllowTrailing, err);
        if (!script) return nullptr;
    }
    // Runaway counts are refused before the build (the text's lines are read again to name them).
    {
        const scenetext::DocumentRead read = scenetext::readSceneDocument(script->bytes);
        std::string sceneText, readError;
        // The text is read a second time only when a breach will be reported, so that its line can
        // be named; a failed read leaves sceneText empty, and the message then names the record
        // instead.
        if (isSceneText(scenePath) && sceneLimitsEnabled() && findLimitBreach(read.document))
            readSceneTextFile(scenePath, sceneText, readError);
        if (checkSceneLimits(scenePath, sceneText, read.document, err) != 0) return nullptr;
    }
    if (const std::string* packPath = args.option(std::string_view("pack"))) {
        scene->pack = readPackFile(*packPath, err);
        if (!scene->pack) return nullptr;
    }
    // With the limits on, a scene over them has already returned, so the loader never sees its
    // counts.
    loadScene(script->bytes, scene->registry, scene->clock, makeSceneNode);
    const int count = scene->registry.list(category).count();
    // Up to here the index was only checked to be non-negative; e.g. index 5 in a scene with 3
    // textures fails here with "the scene has 3 texture records".
    if (scene->index >= count) {
        inputError(scenePath,
                   std::string("there is no ") + what + " " + indexText + " (the scene has " + std::to_string(count) +
                       " " + what + " records)",
                   err);
        return nullptr;
    }
    code = 0;
    return scene;
}

void buildTextures(NodeRegistry& registry, int last) {
    // Resetting the work state first makes store slots and the random state start as at start-up
    // on every call.
    resetTextureWork();
    PtrList<SceneNode>& textures = registry.list(NodeCategory::Texture);
    for (int i = 0; i <= last && i < textures.count(); ++i) static_cast<TextureNode&>(*textures.get(i)).buildContent();
}

void buildAllTextures(NodeRegistry& registry) {
    // An empty list gives last = -1, so nothing is built.
    buildTextures(registry, registry.list(NodeCategory::Texture).count() - 1);
}

void buildMeshArrays(MeshNode& mesh) { mesh.buildContent(); }

}  // namespace orvane::tool
