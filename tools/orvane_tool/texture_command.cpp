// orvane-tool texture: one texture of a scene built as the demo's build pass builds it, without
// OpenGL, and written as a TGA or PNG image.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <ostream>

#include "orvane_tool/file_io.h"
#include "orvane_tool/image_file.h"
#include "orvane_tool/pack_file.h"
#include "orvane_tool/script_file.h"
#include "orvane_tool/tool_args.h"
#include "scene/scene_loader.h"
#include "shell/node_factory.h"
#include "texture/asset_pack.h"
#include "texture/texture_node.h"
#include "texture/texture_work.h"

namespace orvane::tool {
namespace {

enum class ImageFormat { Tga, Png };

std::optional<ImageFormat> formatOf(const std::string& path) {
    std::string extension = path.size() >= 4 ? path.substr(path.size() - 4) : std::string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".tga") return ImageFormat::Tga;
    if (extension == ".png") return ImageFormat::Png;
    return std::nullopt;
}

// The process's asset pack for the length of one build; the engine keeps only a view.
class AssetPackScope {
public:
    explicit AssetPackScope(std::span<const std::byte> pack) { setAssetPack(pack); }
    ~AssetPackScope() { setAssetPack({}); }
    AssetPackScope(const AssetPackScope&) = delete;
    AssetPackScope& operator=(const AssetPackScope&) = delete;
};

// Textures 0..last in script order, each as its build does it minus the upload: build
// operations, then animated operations. The working state starts as at start-up, so store
// slots and the random generator carry from one texture to the next as in the demo.
void buildTextures(PtrList<SceneNode>& textures, int last) {
    resetTextureWork();
    for (int i = 0; i <= last; ++i) {
        SceneNode* node = textures.get(i);
        node->applyBuildOps();
        node->applyAnimOps();
    }
}

}  // namespace

int runTexture(Args args, std::ostream& out, std::ostream& err) {
    const ToolCommand& command = commandNamed("texture");
    static constexpr std::string_view LONG_OPTIONS[] = {"pack"};
    const auto parsed = parseArgs(args, command, "o", 2, 2, err, LONG_OPTIONS);
    if (!parsed) return 2;
    if (parsed->help) {
        out << command.usage;
        return 0;
    }
    const std::string* output = parsed->option('o');
    if (output == nullptr) return usageError(command, "-o OUT.tga or -o OUT.png is required", err);
    const auto format = formatOf(*output);
    if (!format) return usageError(command, "the output file must end in .tga or .png", err);
    const std::string& scenePath = parsed->positional[0];
    const std::string& indexText = parsed->positional[1];
    int index = -1;
    const auto indexResult = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
    if (indexResult.ec != std::errc() || indexResult.ptr != indexText.data() + indexText.size() || index < 0)
        return usageError(command, "INDEX '" + indexText + "' is not a texture position (0, 1, ...)", err);

    const auto scene = readScriptFile(scenePath, Strictness::AllowTrailing, err);
    if (!scene) return 1;
    std::optional<PackFile> pack;
    if (const std::string* packPath = parsed->option(std::string_view("pack"))) {
        pack = readPackFile(*packPath, err);
        if (!pack) return 1;
    }
    NodeRegistry registry;
    ClockNode clock;
    loadScene(scene->bytes, registry, clock, makeSceneNode);
    PtrList<SceneNode>& textures = registry.list(NodeCategory::Texture);
    if (index >= textures.count())
        return inputError(scenePath,
                          "there is no texture " + indexText + " (the scene has " + std::to_string(textures.count()) +
                              " texture records)",
                          err);
    {
        const AssetPackScope packScope(pack ? std::span<const std::byte>(pack->bytes) : std::span<const std::byte>());
        buildTextures(textures, index);
    }

    const auto& texture = static_cast<const TextureNode&>(*textures.get(index));
    std::string error;
    std::optional<std::vector<std::byte>> image;
    if (*format == ImageFormat::Tga) {
        image = encodeTga(texture.size, texture.pixels);
    } else {
        image = encodePng(texture.size, texture.pixels, error);
        if (!image) return inputError(*output, "cannot encode the PNG: " + error, err);
    }
    if (!writeFileAtomically(*output, *image, error)) return inputError(*output, "cannot write: " + error, err);
    return 0;
}

}  // namespace orvane::tool
