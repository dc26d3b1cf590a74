// Mesh file bytes written from the layout directly (u32 V, u32 C, V records of five floats
// x y z u v, C u16 indices, all little-endian), not with the code under test.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvane::test {

struct FileVertex {
    float x, y, z, u, v;
};

inline void appendU32Le(std::vector<std::byte>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::byte>(value >> (8 * i)));
}

// `vertexCount` and `indexCount` default to the lists' sizes; give them to write lying counts.
inline std::vector<std::byte> meshFileBytes(const std::vector<FileVertex>& vertices,
                                            const std::vector<std::uint16_t>& indices, std::int64_t vertexCount = -1,
                                            std::int64_t indexCount = -1) {
    std::vector<std::byte> out;
    appendU32Le(out,
                static_cast<std::uint32_t>(vertexCount < 0 ? static_cast<std::int64_t>(vertices.size()) : vertexCount));
    appendU32Le(out,
                static_cast<std::uint32_t>(indexCount < 0 ? static_cast<std::int64_t>(indices.size()) : indexCount));
    for (const FileVertex& v : vertices)
        for (const float f : {v.x, v.y, v.z, v.u, v.v}) appendU32Le(out, std::bit_cast<std::uint32_t>(f));
    for (const std::uint16_t i : indices) {
        out.push_back(static_cast<std::byte>(i & 0xFF));
        out.push_back(static_cast<std::byte>(i >> 8));
    }
    return out;
}

}  // namespace orvane::test
