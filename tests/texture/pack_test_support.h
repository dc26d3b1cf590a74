// Hand-built asset packs and TGA files for the pack, image-import and tool tests, written from
// the byte layouts directly (not with the code under test).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace orvane::test {

using Bytes = std::vector<std::byte>;

inline void appendText(Bytes& out, std::string_view text) {
    for (const char c : text) out.push_back(static_cast<std::byte>(c));
}

inline void appendLe(Bytes& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::byte>(value >> (8 * i)));
}

// One pack entry: the name, its zero byte (unless `terminated` is false), the u32 size (the
// data's unless `size` is given) and the data.
inline void appendEntry(Bytes& pack, std::string_view name, std::span<const std::byte> data, bool terminated = true,
                        std::int64_t size = -1) {
    appendText(pack, name);
    if (terminated) pack.push_back(std::byte{0});
    appendLe(pack, static_cast<std::uint32_t>(size < 0 ? static_cast<std::int64_t>(data.size()) : size), 4);
    pack.insert(pack.end(), data.begin(), data.end());
}

// The pixel word of file column x, row y in the test images: distinct, alpha 0xFF.
inline std::uint32_t filePixel(std::uint32_t x, std::uint32_t y) { return 0xFF000000u | y << 12 | x; }

// An uncompressed TGA of width x height pixels filePixel(x, y), rows in file order, with
// `depth` in its header (the pixels are written as 4 bytes each whatever it says).
inline Bytes tgaFile(std::uint32_t width, std::uint32_t height, std::uint8_t depth = 32) {
    Bytes file(18, std::byte{0});
    file[2] = std::byte{2};
    file[12] = static_cast<std::byte>(width);
    file[13] = static_cast<std::byte>(width >> 8);
    file[14] = static_cast<std::byte>(height);
    file[15] = static_cast<std::byte>(height >> 8);
    file[16] = static_cast<std::byte>(depth);
    file[17] = std::byte{0x08};
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) appendLe(file, filePixel(x, y), 4);
    return file;
}

}  // namespace orvane::test
