// The mesh file format: reading (the engine's MESH_FILE) and writing (orvane-tool import).
//
// Layout, little-endian, no header or signature besides the two counts:
//   offset 0        u32 V   vertex count
//   offset 4        u32 C   index count, a multiple of 3 (three per triangle)
//   offset 8        V vertex records of five 32-bit floats: x, y, z, u, v (20 bytes each)
//   offset 8 + 20V  C vertex indices, u16, each below V
// A file is 8 + 20V + 2C bytes. Indices 3k, 3k+1, 3k+2 form triangle k; its front is the side
// from which the corners run counter-clockwise. A vertex carries its position and texture
// coordinate together, so texture seams are duplicated vertices; with 16-bit indices a file
// holds at most 65,536 usable vertices. Texture coordinates may lie outside 0..1 (repeat).
//
// Nothing here reads outside the span it is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace orvane {

inline constexpr std::size_t MESH_FILE_HEADER_BYTES = 8;
inline constexpr std::size_t MESH_FILE_VERTEX_BYTES = 20;
inline constexpr std::size_t MESH_FILE_INDEX_BYTES = 2;
inline constexpr std::size_t MESH_FILE_MAX_VERTICES = 65536;  // what a u16 index can reach

struct MeshFileVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f;  // position, scene units
    float u = 0.0f, v = 0.0f;            // texture coordinate, texture repeats per unit
};

// Why a file cannot be read as a whole mesh.
enum class MeshFileProblem : std::uint8_t {
    None,
    NoCounts,         // fewer than 8 bytes
    CountsPastEnd,    // 8 + 20V + 2C runs past the end of the bytes
    PartialTriangle,  // C is not a multiple of 3
    IndexOutOfRange,  // an index is V or more
};
std::string_view describe(MeshFileProblem problem);

// A checked view of mesh file bytes: the counts fit the bytes, C is a multiple of 3 and every
// index is below V. Bytes past the end of the indices are allowed and ignored.
struct MeshFileView {
    std::span<const std::byte> bytes;
    std::uint32_t vertexCount = 0;
    std::uint32_t indexCount = 0;

    MeshFileVertex vertex(std::uint32_t i) const;  // i < vertexCount
    std::uint16_t index(std::uint32_t j) const;    // j < indexCount
};

struct MeshFileRead {
    std::optional<MeshFileView> view;  // none when `problem` is not None
    MeshFileProblem problem = MeshFileProblem::None;
    std::uint32_t badIndexPosition = 0;  // with IndexOutOfRange: which index (from 0)
};
MeshFileRead readMeshFile(std::span<const std::byte> bytes);

// The file's bytes. The caller keeps the format: at most MESH_FILE_MAX_VERTICES vertices,
// a multiple of 3 indices, each below the vertex count.
std::vector<std::byte> writeMeshFile(std::span<const MeshFileVertex> vertices, std::span<const std::uint16_t> indices);

}  // namespace orvane
