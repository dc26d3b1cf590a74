// orvane-tool texture: one texture of a scene built as the demo's build pass builds it, without
// OpenGL, and written as a TGA or PNG image.
#include <algorithm>
#include <cctype>
#include <ostream>

#include "orvane_tool/file_io.h"
#include "orvane_tool/image_file.h"
#include "orvane_tool/scene_build.h"
#include "orvane_tool/tool_args.h"
#include "texture/texture_node.h"

namespace orvane::tool {
namespace {

enum class ImageFormat { Tga, Png };

// Takes the format from the last four characters of the path, with case ignored, so OUT.PNG gives
// Png; a path shorter than four characters or with another ending gives none.
std::optional<ImageFormat> formatOf(const std::string& path) {
    std::string extension = path.size() >= 4 ? path.substr(path.size() - 4) : std::string();
    // The unsigned char keeps std::tolower defined for bytes above 127.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".tga") return ImageFormat::Tga;
    if (extension == ".png") return ImageFormat::Png;
    return std::nullopt;
}

}  // namespace

int runTexture(Args args, std::ostream& out, std::ostream& err) {
    const ToolCommand& command = commandNamed("texture");
    static constexpr std::string_view LONG_OPTIONS[] = {"pack"};
    // Exactly two positional arguments are taken, the scene and the index; -o takes a value, and
    // so does --pack.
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
    int code = 0;
    // On failure the scene is empty and code holds the exit code to return.
    const auto scene = loadCommandScene(*parsed, command, NodeCategory::Texture, "texture", err, code);
    if (!scene) return code;
    {
        // The scope ends at the closing brace, after the build and before the texture is read and
        // encoded.
        const BuildScope scope(scene->registry, scene->packBytes());
        buildTextures(scene->registry, scene->index);
    }

    const auto& texture = static_cast<const TextureNode&>(scene->node(NodeCategory::Texture));
    std::string error;
    std::optional<std::vector<std::byte>> image;
    if (*format == ImageFormat::Tga) {
        // TGA encoding has no error case here; only PNG can report one.
        image = encodeTga(texture.size, texture.pixels);
    } else {
        image = encodePng(texture.size, texture.pixels, error);
        if (!image) return inputError(*output, "cannot encode the PNG: " + error, err);
    }
    // The file is written only after encoding has succeeded, so a failed encode returns before any
    // output is touched.
    if (!writeFileAtomically(*output, *image, error)) return inputError(*output, "cannot write: " + error, err);
    return 0;
}

}  // namespace orvane::tool
