// Texture images as files: TGA (what TEX_IMAGE reads back) and PNG (for viewers).
//
// `pixels` is a square texture image of size x size words 0xAARRGGBB, in memory the bytes
// blue, green, red, alpha; row 0 is the bottom row of the OpenGL texture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orvane::tool {

// Uncompressed true-colour TGA: image type 2, 32 bits per pixel, descriptor 0x08 (8 alpha bits,
// origin at the bottom left), no image ID, no colour map; the pixel words as stored, row 0
// first; then the TGA 2.0 footer (no extension or developer area), like the pack's images.
std::vector<std::byte> encodeTga(std::int32_t size, std::span<const std::uint32_t> pixels);

// 8-bit RGBA PNG with row 0 at the bottom of the picture; empty with `error` set on failure.
std::optional<std::vector<std::byte>> encodePng(std::int32_t size, std::span<const std::uint32_t> pixels,
                                                std::string& error);

}  // namespace orvane::tool
