// Writing captured frames: to a video through an ffmpeg child process fed raw RGBA frames on
// a pipe (no shell; arguments passed as they are), or to a directory of numbered PNG files.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orvane::tool {

struct VideoSettings {
    int width = 0, height = 0;            // the picture
    int frameWidth = 0, frameHeight = 0;  // the video frame, the picture centred on black; 0: the picture
    int fps = 60;
    std::string output;       // .mp4 or .mkv: the container is chosen by this name
    std::string writePath;    // where ffmpeg writes it ("" for `output`): a temporary file beside it
    std::string musicFile;    // Ogg Vorbis to mux, "" for none
    double musicStart = 0.0;  // seconds into the music where the video starts
    double duration = 0.0;    // seconds of music to keep
};

class VideoEncoder {
public:
    // Starts ffmpeg; empty with `error` set when it cannot be started.
    static std::optional<VideoEncoder> start(const VideoSettings& settings, std::string& error);
    VideoEncoder(VideoEncoder&& other) noexcept;
    VideoEncoder& operator=(VideoEncoder&& other) noexcept;
    ~VideoEncoder();

    // One frame of width x height RGBA pixels, bottom row first (as OpenGL reads them).
    bool write(std::span<const std::uint8_t> rgba);
    // Closes the pipe and waits for ffmpeg to finish the file; false if it failed.
    bool finish(std::string& error);

private:
    VideoEncoder(pid_t pid, int pipe) : pid_(pid), pipe_(pipe) {}
    pid_t pid_ = -1;
    int pipe_ = -1;
};

// PNG compression: libpng's default (zlib level 6 with adaptive row filters; the smallest
// files, what `render` writes) or libpng's "fast" write setting (no row filters and a low
// zlib level: files about a quarter larger, made several times faster; what capture's frame
// directories use). Pixels are the same either way.
enum class PngSpeed { Default, Fast };

// A frame as glReadPixels returns it (RGBA, bottom row first) as the bytes of an 8-bit RGBA
// PNG, top row first, deflated once; empty with `error` set on failure.
std::vector<std::byte> encodeGlFramePng(int width, int height, std::span<const std::uint8_t> rgba, PngSpeed speed,
                                        std::string& error);
// The same to a PNG file at `path`, written atomically; false with `error` set on failure.
bool writeGlFramePng(const std::string& path, int width, int height, std::span<const std::uint8_t> rgba,
                     std::string& error, PngSpeed speed = PngSpeed::Default);
// frame_NNNNNN.png in `directory` at PngSpeed::Fast; false with `error` set on failure.
bool writeFramePng(const std::string& directory, long index, int width, int height, std::span<const std::uint8_t> rgba,
                   std::string& error);

}  // namespace orvane::tool
