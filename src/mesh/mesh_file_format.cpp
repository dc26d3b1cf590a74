// The mesh file format's reader and writer (layout in mesh_file_format.h).
#include "mesh/mesh_file_format.h"

#include <bit>

namespace orvane {
namespace {

// Assembles four bytes from at, least significant first. The caller must have checked that at + 3
// lies inside the span, as readMeshFile's size checks do for every offset the view reads.
std::uint32_t readU32(std::span<const std::byte> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

void appendU32(std::vector<std::byte>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::byte>(value >> (8 * i)));
}

// Byte offset of the first index, after the header and all vertex records; with V = 3 it is 8 + 60
// = 68.
std::size_t indexOffset(std::uint32_t vertexCount) {
    return MESH_FILE_HEADER_BYTES + MESH_FILE_VERTEX_BYTES * static_cast<std::size_t>(vertexCount);
}

}  // namespace

std::string_view describe(MeshFileProblem problem) {
    switch (problem) {
    case MeshFileProblem::None: return "no problem";
    case MeshFileProblem::NoCounts: return "shorter than its two 4-byte counts";
    case MeshFileProblem::CountsPastEnd: return "its vertex and index counts run past its end";
    case MeshFileProblem::PartialTriangle: return "its index count is not a multiple of 3";
    case MeshFileProblem::IndexOutOfRange: return "an index is not below the vertex count";
    }
    // Reached only for a value outside the enumerators, such as one cast from an unchecked byte.
    return "unknown problem";
}

MeshFileVertex MeshFileView::vertex(std::uint32_t i) const {
    const std::size_t at = MESH_FILE_HEADER_BYTES + MESH_FILE_VERTEX_BYTES * static_cast<std::size_t>(i);
    // Field k is the k-th 32-bit word of the record, reinterpreted bit for bit as a float, so x,
    // y, z, u, v come back exactly as written.
    auto field = [&](std::size_t k) { return std::bit_cast<float>(readU32(bytes, at + 4 * k)); };
    return {field(0), field(1), field(2), field(3), field(4)};
}

std::uint16_t MeshFileView::index(std::uint32_t j) const {
    // The offset is indexOffset(V) + 2j; with V = 3, index 1 sits at bytes 70..71.
    const std::size_t at = indexOffset(vertexCount) + MESH_FILE_INDEX_BYTES * static_cast<std::size_t>(j);
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1])
                                                                                  << 8);
}

MeshFileRead readMeshFile(std::span<const std::byte> bytes) {
    MeshFileRead read;
    if (bytes.size() < MESH_FILE_HEADER_BYTES) {
        read.problem = MeshFileProblem::NoCounts;
        return read;
    }
    const MeshFileView view{bytes, readU32(bytes, 0), readU32(bytes, 4)};
    // 64-bit sums: 20 * (2^32 - 1) + 2 * (2^32 - 1) + 8 cannot wrap.
    const std::uint64_t needed = MESH_FILE_HEADER_BYTES + std::uint64_t{MESH_FILE_VERTEX_BYTES} * view.vertexCount +
                                 std::uint64_t{MESH_FILE_INDEX_BYTES} * view.indexCount;
    // Checked before any index is read, so index(j) in the loop below stays within the bytes; for
    // example, V = 2 and C = 3 need 8 + 40 + 6 = 54 bytes.
    if (needed > bytes.size()) {
        read.problem = MeshFileProblem::CountsPastEnd;
        return read;
    }
    if (view.indexCount % 3 != 0) {
        read.problem = MeshFileProblem::PartialTriangle;
        return read;
    }
    // Stops at the first offending index and records its position, so a file with several bad
    // indices reports only the lowest one.
    for (std::uint32_t j = 0; j < view.indexCount; ++j) {
        if (view.index(j) >= view.vertexCount) {
            read.problem = MeshFileProblem::IndexOutOfRange;
            read.badIndexPosition = j;
            return read;
        }
    }
    read.view = view;
    return read;
}

std::vector<std::byte> writeMeshFile(std::span<const MeshFileVertex> vertices, std::span<const std::uint16_t> indices) {
    std::vector<std::byte> out;
    // Reserves the exact final size so the appends never reallocate.
    out.reserve(MESH_FILE_HEADER_BYTES + MESH_FILE_VERTEX_BYTES * vertices.size() +
                MESH_FILE_INDEX_BYTES * indices.size());
    appendU32(out, static_cast<std::uint32_t>(vertices.size()));
    appendU32(out, static_cast<std::uint32_t>(indices.size()));
    for (const MeshFileVertex& v : vertices)
        for (const float f : {v.x, v.y, v.z, v.u, v.v}) appendU32(out, std::bit_cast<std::uint32_t>(f));
    // Each index goes out low byte first, matching index()'s little-endian read.
    for (const std::uint16_t index : indices) {
        out.push_back(static_cast<std::byte>(index & 0xFF));
        out.push_back(static_cast<std::byte>(index >> 8));
    }
    return out;
}

}  // namespace orvane
