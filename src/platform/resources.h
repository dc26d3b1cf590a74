// Embedded resources: byte blobs linked into the executable, found by number.
//
// The demo's build links its blobs (scene script, asset pack, music, fonts) with the
// assembler's .incbin and registers the table at start-up; other programs (tools, tests)
// register their own or none.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

namespace orvane::platform {

// The numbers the demo's resources carry.
inline constexpr int RESOURCE_SCENE_SCRIPT = 238;
inline constexpr int RESOURCE_ASSET_PACK = 239;
inline constexpr int RESOURCE_MUSIC = 240;
inline constexpr int RESOURCE_FONT_OVERLAY = 300;  // the text overlay's bitmap font
inline constexpr int RESOURCE_FONT_TEXT_3D = 301;  // the outline font of 3D text (MESH_TEXT)

struct Resource {
    int id;
    const std::byte* begin;
    const std::byte* end;
};

// Registers the table (it must outlive every look-up); replaces any earlier one.
void registerResources(std::span<const Resource> table);
// The bytes of resource `id`, or none when no registered resource has that number.
std::optional<std::span<const std::byte>> findResource(int id);

}  // namespace orvane::platform
