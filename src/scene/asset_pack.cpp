// The asset pack: the scene's pack, the name look-up and cursor reading (layout in
// asset_pack.h). Nothing here reads outside the pack's span.
#include "scene/asset_pack.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "scene/scene_state.h"

namespace orvane {
namespace {

constexpr std::size_t NAME_FIELD_MAX = 512;  // bytes, the zero included when there is one
constexpr std::size_t SIZE_FIELD = 4;        // u32 little-endian

// The name as compared: up to its first zero and at most its first 512 characters.
std::string_view comparedName(std::string_view name) {
    name = name.substr(0, name.find('\0'));
    return name.substr(0, NAME_FIELD_MAX);
}

std::uint32_t readU32(std::span<const std::byte> bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

}  // namespace

void setAssetPack(std::span<const std::byte> pack) { sceneState.assetPack = pack; }
std::span<const std::byte> assetPack() { return sceneState.assetPack; }

// Entries are walked from the start; the first one with the name wins. A name field without
// its zero before the pack ends, or a size field cut short, ends the look-up. An entry whose
// data runs past the end can still be found (its cursor holds the bytes that are there), but
// nothing after it is looked at: there is no next entry to go on with.
std::optional<AssetCursor> findAsset(std::span<const std::byte> pack, std::string_view name) {
    const std::string_view wanted = comparedName(name);
    std::size_t pos = 0;
    while (pos < pack.size()) {
        const std::size_t fieldMax = std::min(NAME_FIELD_MAX, pack.size() - pos);
        const auto* field = reinterpret_cast<const char*>(pack.data() + pos);
        const auto* zero = static_cast<const char*>(std::memchr(field, 0, fieldMax));
        if (zero == nullptr && fieldMax < NAME_FIELD_MAX) return std::nullopt;
        const std::string_view entryName(field, zero != nullptr ? static_cast<std::size_t>(zero - field) : fieldMax);
        pos += zero != nullptr ? entryName.size() + 1 : NAME_FIELD_MAX;

        if (pack.size() - pos < SIZE_FIELD) return std::nullopt;
        const std::uint32_t size = readU32(pack.subspan(pos, SIZE_FIELD));
        pos += SIZE_FIELD;
        if (entryName == wanted) return AssetCursor{pack.subspan(pos)};
        if (size > pack.size() - pos) return std::nullopt;
        pos += size;
    }
    return std::nullopt;
}

std::optional<AssetCursor> findAsset(std::string_view name) { return findAsset(sceneState.assetPack, name); }

std::size_t readAsset(AssetCursor& cursor, void* destination, std::size_t n) {
    const std::size_t count = std::min(n, cursor.rest.size());
    if (count > 0) std::memcpy(destination, cursor.rest.data(), count);
    cursor.rest = cursor.rest.subspan(count);
    return count;
}

}  // namespace orvane
