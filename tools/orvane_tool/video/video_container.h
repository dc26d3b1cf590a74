// Whether a video file ffmpeg wrote was finished: its index and sizes written at the end. When
// the disk fills up, ffmpeg reports the failed trailer and still exits with 0, so capture reads
// the file back before it replaces anything with it.
//   MP4: the top-level boxes (32-bit big-endian size and a four-letter type; size 1 is a 64-bit
//        size after the type, size 0 runs to the end) tile the file exactly and include 'moov',
//        the index, which ffmpeg writes last.
//   Matroska: the EBML header, then one Segment element whose size is known (ffmpeg writes the
//        "unknown" marker first and the real size at the end) and ends exactly at the file's end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace orvane::tool {

enum class VideoContainer { Mp4, Matroska };

// Reads `out.size()` bytes at `offset` of the file; false when they are not all there.
using ByteReader = std::function<bool(std::uint64_t offset, std::span<std::byte> out)>;

// Empty when complete, else a one-line reason. Only headers are read (a few bytes per MP4 box),
// so a file of gigabytes is checked without reading it whole.
std::string videoContainerProblem(const ByteReader& read, std::uint64_t fileSize, VideoContainer container);
std::string videoContainerProblem(std::span<const std::byte> file, VideoContainer container);
// The same for a file on disk; a file that cannot be read is a problem too.
std::string videoFileProblem(const std::string& path, VideoContainer container);

}  // namespace orvane::tool
