// MESH_FILE: the mesh's arrays replaced by a mesh file (format in mesh_file_format.h) from the
// asset pack entry named by the operation's name.
//
// Reads only the named entry's bytes. A damaged entry leaves the mesh unchanged, as a missing
// name or entry does: counts that need more bytes than the entry holds (reading on would run
// into the next entry or past the pack), an index count that is not a multiple of 3, or an
// index at or beyond the vertex count (a corner naming no vertex). The demo's own files are
// never damaged; this keeps a bad pack from reading or writing out of bounds.
#include "mesh/mesh_node.h"
#include "mesh/mesh_ops.h"

#include <algorithm>
#include <cstdint>

#include "mesh/mesh_file_format.h"
#include "mesh/mesh_sizes.h"
#include "scene/asset_pack.h"

namespace orvane {
namespace {

constexpr std::size_t ENTRY_SIZE_FIELD = 4;  // u32 little-endian, just before the entry's data

// The bytes of the entry whose data the cursor starts at. The cursor runs on to the end of the
// pack; the entry's own length is its size field, which the pack layout puts right before the
// data. A size running past the pack is cut at the pack's end.
std::span<const std::byte> entryBytes(std::span<const std::byte> pack, const AssetCursor& cursor) {
    const auto dataOffset = static_cast<std::size_t>(cursor.rest.data() - pack.data());
    if (dataOffset < ENTRY_SIZE_FIELD || dataOffset > pack.size()) return {};
    const std::span<const std::byte> field = pack.subspan(dataOffset - ENTRY_SIZE_FIELD, ENTRY_SIZE_FIELD);
    const std::uint32_t size = static_cast<std::uint32_t>(field[0]) | static_cast<std::uint32_t>(field[1]) << 8 |
                               static_cast<std::uint32_t>(field[2]) << 16 | static_cast<std::uint32_t>(field[3]) << 24;
    return cursor.rest.first(std::min<std::size_t>(size, cursor.rest.size()));
}

// The named entry of the pack read as a mesh file; none when missing or damaged.
std::optional<MeshFileView> meshFileEntry(std::span<const std::byte> pack, std::string_view name) {
    if (name.empty()) return std::nullopt;
    const std::optional<AssetCursor> cursor = findAsset(pack, name);
    if (!cursor) return std::nullopt;
    return readMeshFile(entryBytes(pack, *cursor)).view;
}

}  // namespace

std::int64_t meshFileTriangles(std::span<const std::byte> pack, std::string_view name) {
    const std::optional<MeshFileView> file = meshFileEntry(pack, name);
    return file ? file->indexCount / 3 : 0;
}

void applyMeshFile(MeshNode& mesh, const Operation& op) {
    const std::optional<MeshFileView> entry = meshFileEntry(assetPack(), op.name);
    if (!entry) return;
    const MeshFileView& file = *entry;

    // Both counts fit in the entry's bytes (20 and 2 bytes per item), so they fit in an int32.
    const auto vertexCount = static_cast<std::int32_t>(file.vertexCount);
    mesh.setPositionCount(vertexCount);
    mesh.setTexCoordCount(vertexCount);
    mesh.setCornerCount(static_cast<std::int32_t>(file.indexCount));
    for (std::uint32_t i = 0; i < file.vertexCount; ++i) {
        const MeshFileVertex v = file.vertex(i);
        mesh.positions[i] = {v.x, v.y, v.z};
        mesh.texCoords[i] = {v.u, v.v};
    }
    for (std::uint32_t j = 0; j < file.indexCount; ++j) {
        const std::int32_t k = file.index(j);
        mesh.corners[j] = {k, 0, k};
    }
    mesh.finishPrimitive();
}

}  // namespace orvane
