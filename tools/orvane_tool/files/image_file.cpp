#include "orvane_tool/files/image_file.h"

#include <png.h>

#include <array>
#include <cstring>
#include <string_view>

namespace orvane::tool {
namespace {

constexpr std::size_t TGA_HEADER_BYTES = 18;
constexpr std::uint8_t TGA_TRUE_COLOUR = 2;
constexpr std::uint8_t TGA_DEPTH = 32;
constexpr std::uint8_t TGA_DESCRIPTOR = 0x08;  // 8 alpha bits, origin bottom left
// Extension and developer-area offsets (both 0: none), then the signature with its zero.
constexpr std::string_view TGA_SIGNATURE{"TRUEVISION-XFILE.\0", 18};

void putU16(std::byte* at, std::uint32_t v) {
    at[0] = static_cast<std::byte>(v);
    at[1] = static_cast<std::byte>(v >> 8);
}

}  // namespace

std::vector<std::byte> encodeTga(std::int32_t size, std::span<const std::uint32_t> pixels) {
    const auto edge = static_cast<std::uint32_t>(size);
    std::vector<std::byte> file(TGA_HEADER_BYTES + pixels.size_bytes() + 8 + TGA_SIGNATURE.size());
    file[2] = std::byte{TGA_TRUE_COLOUR};
    putU16(&file[12], edge);
    putU16(&file[14], edge);
    file[16] = std::byte{TGA_DEPTH};
    file[17] = std::byte{TGA_DESCRIPTOR};
    std::memcpy(&file[TGA_HEADER_BYTES], pixels.data(), pixels.size_bytes());  // bytes B, G, R, A
    std::memcpy(&file[file.size() - TGA_SIGNATURE.size()], TGA_SIGNATURE.data(), TGA_SIGNATURE.size());
    return file;
}

std::optional<std::vector<std::byte>> encodePng(std::int32_t size, std::span<const std::uint32_t> pixels,
                                                std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size);
    image.height = static_cast<png_uint_32>(size);
    image.format = PNG_FORMAT_BGRA;  // the bytes of a pixel word in memory
    // A negative stride (in bytes, one per component) says the bottom row comes first.
    const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    png_alloc_size_t bytes = 0;
    if (png_image_write_get_memory_size(image, bytes, 0, pixels.data(), stride, nullptr) == 0) {
        error = image.message;
        return std::nullopt;
    }
    std::vector<std::byte> file(bytes);
    if (png_image_write_to_memory(&image, file.data(), &bytes, 0, pixels.data(), stride, nullptr) == 0) {
        error = image.message;
        return std::nullopt;
    }
    file.resize(bytes);
    return file;
}

}  // namespace orvane::tool
