// orvane-tool texture: one texture of a scene built as the demo's build pass builds it, without
// OpenGL, and written as a TGA or PNG image.
#include <ostream>

#include "orvane_tool/cli/tool_args.h"
#include "orvane_tool/files/file_io.h"
#include "orvane_tool/files/image_file.h"
#include "orvane_tool/files/path_suffix.h"
#include "orvane_tool/scene/pack_assets.h"
#include "orvane_tool/scene/scene_build.h"
#include "texture/texture_node.h"

namespace orvane::tool {
namespace {

// The -o line names the only two accepted suffixes, which runTexture enforces through
// formatBySuffix.
constexpr std::string_view TEXTURE_USAGE =
    R"(usage: orvane-tool texture SCENE [--pack PACK.pak] INDEX -o OUT.tga|OUT.png

SCENE is a binary scene script, or scene text when its name ends in .txt (then INDEX
may be a texture's @name). Loads the scene, builds textures 0 to INDEX in script order
as the demo's build pass does (build operations, then animated operations; store slots
and the random state carry from one to the next), with PACK.pak as the asset pack, and
writes texture INDEX.
  .tga  32-bit uncompressed, origin bottom left, pixels as the texture stores them, so
        TEX_IMAGE of the file gives the texture back
  .png  8-bit RGBA, row 0 of the texture at the bottom of the picture
A scene over the runaway-count limits is refused; --no-limits builds it anyway.
)";

// -o is required, with this message when it is missing, which is why runTexture may dereference
// parsed.option('o').
constexpr OptionRule TEXTURE_OPTIONS[] = {{"o", true, "-o OUT.tga or -o OUT.png is required"}, {"pack"}};

enum class ImageFormat { Tga, Png };

int runTexture(const ToolCommand& command, const ParsedArgs& parsed, std::ostream& /*out*/, std::ostream& err) {
    const std::string& output = *parsed.option('o');  // a required option: given
    // Any other suffix gives no format. The suffix is checked before the scene is loaded, so a bad
    // name fails without building anything.
    const auto format = formatBySuffix<ImageFormat>(output, {{".tga", ImageFormat::Tga}, {".png", ImageFormat::Png}});
    if (!format) return usageError(command, "the output file must end in .tga or .png", err);
    int code = 0;
    // INDEX is resolved within the Texture category, as a number or, in scene text, an @name. On
    // failure, code holds the exit code to return.
    const auto scene = loadCommandScene(parsed, command, NodeCategory::Texture, "texture", err, code);
    if (!scene) return code;
    warnAboutPackAssets(parsed.positional[0], scene->registry, scene->pack, scene->index, -1, err);
    {
        // Earlier textures are built too because store slots and random state carry over. The
        // braces end the build scope before encoding begins.
        const BuildScope scope(scene->registry, scene->packBytes());
        buildTextures(scene->registry, scene->index);
    }

    // The cast holds because node was asked for the Texture category.
    const auto& texture = static_cast<const TextureNode&>(scene->node(NodeCategory::Texture));
    std::string error;
    std::optional<std::vector<std::byte>> image;
    // TGA encoding returns no error here; only the PNG path can fail and report why.
    if (*format == ImageFormat::Tga) {
        image = encodeTga(texture.size, texture.pixels);
    } else {
        image = encodePng(texture.size, texture.pixels, error);
        if (!image) return inputError(output, "cannot encode the PNG: " + error, err);
    }
    if (!writeFileAtomically(output, *image, error)) return inputError(output, "cannot write: " + error, err);
    return 0;
}

}  // namespace

// Takes exactly two positionals, SCENE and INDEX, and builds a scene, so --no-limits applies.
extern constinit const ToolCommand TEXTURE_COMMAND = {
    "texture", "one texture of a scene as an image file", TEXTURE_USAGE, {TEXTURE_OPTIONS, 2, 2, true}, runTexture};

}  // namespace orvane::tool
