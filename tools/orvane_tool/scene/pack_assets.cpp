/*
 * Checks asset pack entries against what TEX_IMAGE and MESH_FILE expect, and writes a warning for
 * each mismatch. warnAboutPackAssets picks the textures and the mesh to check. warnAboutOps finds
 * each matching named operation in both of a node's operation lists, and entryNamed looks that
 * name up in the pack. assetProblem then chooses the check by the name's ending: tgaProblem for
 * images, readMeshFile for meshes.
 */
#include "orvane_tool/scene/pack_assets.h"

#include <cstdint>
#include <ostream>

#include "mesh/mesh_file_format.h"
#include "mesh/mesh_ops.h"
#include "orvane_tool/files/path_suffix.h"
#include "texture/texture_ops.h"

namespace orvane::tool {
namespace {

// The TGA header as TEX_IMAGE reads it (texture_image.cpp): 18 bytes, pixels right after.
constexpr std::size_t TGA_HEADER = 18;
constexpr unsigned TGA_UNCOMPRESSED_TRUE_COLOUR = 2;

// The checks run in order and only the first failure is reported; e.g. a 4 x 2 image needs 4*2*4 =
// 32 pixel bytes after the 18-byte header, so a 40-byte file fails the last check and a 50-byte
// file passes.
std::string tgaProblem(std::span<const std::byte> data) {
    if (data.size() < TGA_HEADER)
        return "is " + std::to_string(data.size()) + " bytes, too short for a TGA header (18 bytes)";
    auto byte = [&](std::size_t i) { return static_cast<unsigned>(data[i]); };
    // Width and height are little-endian 16-bit values at bytes 12-13 and 14-15, and the depth is
    // byte 16.
    const unsigned width = byte(12) | byte(13) << 8, height = byte(14) | byte(15) << 8, depth = byte(16);
    if (depth != 32) return "has " + std::to_string(depth) + " bits per pixel; TEX_IMAGE reads 32-bit images only";
    if (byte(2) != TGA_UNCOMPRESSED_TRUE_COLOUR)
        return "is TGA image type " + std::to_string(byte(2)) +
               " (compressed or colour-mapped); TEX_IMAGE reads its bytes as uncompressed pixels";
    if (byte(0) != 0 || byte(1) != 0) return "has an image ID or a colour map, which TEX_IMAGE reads as pixels";
    // Four bytes per pixel, because only a 32-bit depth gets past the check above.
    const std::size_t needed = std::size_t{width} * height * 4;
    // The subtraction cannot wrap: the first check already made sure the data holds at least the
    // header.
    if (data.size() - TGA_HEADER < needed)
        return "holds " + std::to_string(data.size() - TGA_HEADER) + " bytes of pixels, but its header says " +
               std::to_string(width) + " x " + std::to_string(height) + " (" + std::to_string(needed) + " bytes)";
    return {};
}

// The data of the first entry named `name`, as the engine's look-up finds it.
const PackEntry* entryNamed(const std::optional<PackFile>& pack, std::string_view name) {
    if (!pack) return nullptr;
    for (const PackEntry& entry : pack->entries)
        if (entry.name == name) return &entry;
    return nullptr;
}

void warnAboutOps(const std::string& scenePath, const char* kind, int index, const SceneNode& node, std::uint8_t type,
                  const char* opName, const std::optional<PackFile>& pack, std::ostream& err) {
    // Both lists are searched, so an image named in an anim operation is checked too; operations
    // with an empty name are skipped.
    for (const PtrList<Operation>* list : {&node.buildOps, &node.animOps})
        for (const Operation& op : *list) {
            if (op.opType() != type || op.name.empty()) continue;
            const PackEntry* entry = entryNamed(pack, op.name);
            std::string why;
            // Without a pack, every named operation of the type warns and points at the --pack
            // option.
            if (entry == nullptr)
                why = pack ? "the pack holds no entry of that name" : "no pack is given (--pack PACK.pak)";
            else
                why = assetProblem(op.name, std::span(pack->bytes).subspan(entry->dataOffset, entry->size));
            if (!why.empty())
                err << scenePath << ": warning: " << kind << ' ' << index << ' ' << opName << " '" << op.name
                    << "': " << why << "\n";
        }
}

}  // namespace

std::string assetProblem(std::string_view name, std::span<const std::byte> data) {
    // A name ending in neither .tga nor .msh returns empty, so it is never warned about.
    if (endsWithAny(name, {".tga"})) return tgaProblem(data);
    if (endsWithAny(name, {".msh"})) {
        const MeshFileRead read = readMeshFile(data);
        if (read.problem != MeshFileProblem::None)
            return "is no whole mesh file: " + std::string(describe(read.problem));
    }
    return {};
}

void warnAboutPackAssets(const std::string& scenePath, const NodeRegistry& registry,
                         const std::optional<PackFile>& pack, int lastTexture, int mesh, std::ostream& err) {
    const PtrList<SceneNode>& textures = registry.list(NodeCategory::Texture);
    // Stops at lastTexture or at the end of the list, whichever comes first; a negative
    // lastTexture checks nothing.
    for (int i = 0; i <= lastTexture && i < textures.count(); ++i)
        warnAboutOps(scenePath, "texture", i, *textures.get(i), TEX_IMAGE, "TEX_IMAGE", pack, err);
    if (const SceneNode* node = registry.list(NodeCategory::Mesh).get(mesh))
        warnAboutOps(scenePath, "mesh", mesh, *node, MESH_FILE, "MESH_FILE", pack, err);
}

}  // namespace orvane::tool
