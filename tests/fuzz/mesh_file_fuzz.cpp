// Fuzz target: MESH_FILE on any bytes taken as the asset pack, with the entry "m.msh".
//
// Nothing may be read outside the pack (the sanitizers watch) or outside the entry: a mesh that
// changes holds exactly a sound mesh file lying within the entry's size — as many positions as
// texture coordinates, a multiple of 3 corners, each naming the same vertex for its position
// and texture coordinate below the vertex count, one zero normal — and writing it again gives
// the entry's first bytes back. A mesh that does not change keeps its marker contents.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "mesh/mesh_file_format.h"
#include "mesh/mesh_node.h"
#include "mesh/mesh_ops.h"
#include "scene/asset_pack.h"

using namespace orvane;

namespace {

// The entry's size field: the 4 bytes before its data (the pack layout).
std::size_t entrySize(std::span<const std::byte> pack, const AssetCursor& cursor) {
    const auto at = static_cast<std::size_t>(cursor.rest.data() - pack.data());
    if (at < 4) std::abort();
    std::size_t size = 0;
    for (std::size_t i = 0; i < 4; ++i) size |= static_cast<std::size_t>(pack[at - 4 + i]) << (8 * i);
    return size;
}

void checkLoaded(const MeshNode& mesh, std::span<const std::byte> pack, const AssetCursor& cursor) {
    const auto v = static_cast<std::uint32_t>(mesh.positionCount());
    if (mesh.texCoordCount() != mesh.positionCount() || mesh.cornerCount() % 3 != 0) std::abort();
    if (mesh.normals[0].x != 0.0f || mesh.normals[0].y != 0.0f || mesh.normals[0].z != 0.0f) std::abort();
    std::vector<MeshFileVertex> vertices;
    for (std::uint32_t i = 0; i < v; ++i)
        vertices.push_back(
            {mesh.positions[i].x, mesh.positions[i].y, mesh.positions[i].z, mesh.texCoords[i].u, mesh.texCoords[i].v});
    std::vector<std::uint16_t> indices;
    for (const MeshCorner& c : mesh.corners) {
        if (c.positionIndex < 0 || static_cast<std::uint32_t>(c.positionIndex) >= v) std::abort();
        if (c.texCoordIndex != c.positionIndex || c.normalIndex != 0) std::abort();
        indices.push_back(static_cast<std::uint16_t>(c.positionIndex));
    }
    const std::vector<std::byte> again = writeMeshFile(vertices, indices);
    if (again.size() > std::min(entrySize(pack, cursor), cursor.rest.size())) std::abort();
    if (!std::equal(again.begin(), again.end(), cursor.rest.begin())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto pack = std::as_bytes(std::span(data, size));
    setAssetPack(pack);
    MeshNode mesh;  // the marker: one position (1, 2, 3), nothing else
    mesh.setPositionCount(1);
    mesh.positions[0] = {1.0f, 2.0f, 3.0f};
    Operation op;
    op.word = OP_ENABLED | MESH_FILE;
    op.name = "m.msh";
    applyMeshFile(mesh, op);

    if (mesh.normalCount() == 1) {  // loaded: a mesh file always leaves one normal
        const auto cursor = findAsset(pack, op.name);
        if (!cursor) std::abort();
        checkLoaded(mesh, pack, *cursor);
    } else if (mesh.positionCount() != 1 || mesh.positions[0].z != 3.0f || mesh.texCoordCount() != 0 ||
               mesh.cornerCount() != 0) {
        std::abort();
    }
    setAssetPack({});
    return 0;
}
