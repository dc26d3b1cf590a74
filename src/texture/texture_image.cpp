// TEX_IMAGE: copies an uncompressed 32-bit TGA image from the asset pack into the texture.
//
// TGA layout as read: 18 header bytes (12 not checked; width u16 LE at 12, height u16 LE at
// 14, pixel depth at 16, descriptor at 17, not used), then the pixel rows in file order, each
// pixel the bytes blue, green, red, alpha. Those bytes become the pixel word 0xAARRGGBB as
// they are, and file row i becomes image row i (row 0 is the bottom of the OpenGL texture, as
// it is in a bottom-left-origin TGA), so images appear upright.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "scene/asset_pack.h"
#include "texture/texture_ops.h"
#include "texture/texture_work.h"

namespace orvane {
namespace {

constexpr std::size_t TGA_SKIPPED_HEADER = 12;  // ID length, colour map, type, origin
constexpr std::size_t TGA_SIZE_FIELDS = 6;      // width, height, depth, descriptor
constexpr std::uint8_t TGA_DEPTH = 32;
constexpr std::size_t PIXEL_BYTES = 4;

void skipAsset(AssetCursor& cursor, std::size_t n) {
    cursor.rest = cursor.rest.subspan(std::min(n, cursor.rest.size()));
}

}  // namespace

// Rows and columns beyond the image's edge are left out; pixels outside the copied rows and
// columns keep their values. An entry shorter than its header says copies the bytes that are
// there (a last pixel may be copied in part); one too short for the header changes nothing.
void importImage(TexturePixels image, const Operation& op) {
    if (op.name.empty()) return;
    std::optional<AssetCursor> cursor = findAsset(op.name);
    if (!cursor) return;
    skipAsset(*cursor, TGA_SKIPPED_HEADER);
    std::array<std::uint8_t, TGA_SIZE_FIELDS> fields{};
    if (readAsset(*cursor, fields.data(), fields.size()) != fields.size()) return;
    const std::size_t width = fields[0] | static_cast<std::size_t>(fields[1]) << 8;
    const std::size_t height = fields[2] | static_cast<std::size_t>(fields[3]) << 8;
    if (fields[4] != TGA_DEPTH) return;

    const auto W = static_cast<std::size_t>(std::max(textureWork().workSize, 0));
    const std::size_t cols = std::min(width, W);
    const std::size_t rows = std::min({height, W, W > 0 ? image.size() / W : 0});
    for (std::size_t i = 0; i < rows; ++i) {
        const std::size_t rowBytes = cols * PIXEL_BYTES;
        if (readAsset(*cursor, image.data() + i * W, rowBytes) != rowBytes) return;
        skipAsset(*cursor, (width - cols) * PIXEL_BYTES);
    }
}

}  // namespace orvane
