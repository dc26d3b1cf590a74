// Inner kernels of the texture filters, each in a plain version and a packed (SSE2) version
// that gives the same bytes. The filters call the packed one; the tests compare the two on
// random data. Pixel words are 0xAARRGGBB: bytes blue, green, red, alpha in memory.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace orvane::filter {

// Every byte b becomes 255 - b (the word's complement), alpha included.
void invertPlain(std::span<std::uint32_t> pixels);
void invertPacked(std::span<std::uint32_t> pixels);

// Every byte b becomes min(255, (b x factor) >> 7), with factors (0..255, in 128ths) for
// blue, green, red and alpha in that order.
using ByteFactors = std::array<std::uint32_t, 4>;
void scaleBytesPlain(std::span<std::uint32_t> pixels, const ByteFactors& factors);
void scaleBytesPacked(std::span<std::uint32_t> pixels, const ByteFactors& factors);

// The normal map's colour 0x00RRGGBB for the blue bytes (0..255) of a pixel and of its right
// and lower neighbours, with the height scale s (p0 / 10 as a 32-bit float): one pixel, and two
// pixels at once.
struct NormalHeights {
    std::uint32_t height, right, down;
    bool operator==(const NormalHeights&) const = default;
};
std::uint32_t normalColour(const NormalHeights& heights, double scale);
void normalColourPair(const NormalHeights& first, const NormalHeights& second, double scale, std::uint32_t out[2]);

}  // namespace orvane::filter
