// The asset pack: named files stored back to back, each entry
//   name   1 to 512 bytes, ending with a zero byte (the field ends after 512 bytes regardless)
//   size   u32 little-endian
//   data   size bytes
// with no header, count or end marker; the pack's length bounds it. Look-ups and reads never
// go outside the pack: an entry whose size runs past the end ends the look-up, and a read
// past the end copies what is there.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace orvane {

// The pack the scene plays from: sceneState.assetPack, set when a scene starts (empty until then).
void setAssetPack(std::span<const std::byte> pack);
std::span<const std::byte> assetPack();

// A read position inside the pack; reads advance it and stop at the pack's end.
struct AssetCursor {
    std::span<const std::byte> rest;  // from the position to the end of the pack
};

// The data of the first entry named exactly `name`, or none.
std::optional<AssetCursor> findAsset(std::span<const std::byte> pack, std::string_view name);
std::optional<AssetCursor> findAsset(std::string_view name);  // in assetPack()

// Copies up to n bytes to `destination` and advances; returns how many were there to copy.
std::size_t readAsset(AssetCursor& cursor, void* destination, std::size_t n);

}  // namespace orvane
