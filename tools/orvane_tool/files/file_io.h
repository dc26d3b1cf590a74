// Whole-file reading and all-or-nothing writing for the tool.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orvane::tool {

// The largest input of each kind the tool reads, in bytes: far above anything real (the demo's
// scene script is a few KiB, its song a few KiB, its pack a few MiB), low enough that a wrong
// file (a disk image, /dev/zero) is refused at once instead of filling memory. A regular file
// larger than this is refused with its size; anything else (a pipe, a device) is read up to
// this many bytes, or NON_REGULAR_INPUT_MAX, and refused if more follow.
inline constexpr std::size_t SCENE_INPUT_MAX = std::size_t{64} << 20;   // script or scene text
inline constexpr std::size_t SONG_INPUT_MAX = std::size_t{16} << 20;    // song text
inline constexpr std::size_t PACK_INPUT_MAX = std::size_t{1} << 30;     // asset pack
inline constexpr std::size_t ASSET_INPUT_MAX = std::size_t{512} << 20;  // a file put in a pack, music
// What is read from a pipe or device at most, whatever the kind (the limit above if smaller).
inline constexpr std::size_t NON_REGULAR_INPUT_MAX = std::size_t{64} << 20;

// The file's bytes, or empty with `error` set to a one-line reason.
std::optional<std::vector<std::byte>> readFileBytes(const std::string& path, std::string& error,
                                                    std::size_t maxBytes = ASSET_INPUT_MAX);

// Writes every byte to the open descriptor `fd`, going on after interruptions. False with
// `error` set ("no space left on device" when a write takes nothing).
bool writeAllBytes(int fd, std::span<const std::byte> bytes, std::string& error);

// Writes to a temporary file beside `path` and renames it over `path` (see OutputFile), so a
// failed write leaves no partial output and an existing file untouched. False with `error` set.
bool writeFileAtomically(const std::string& path, std::span<const std::byte> bytes, std::string& error);

}  // namespace orvane::tool
