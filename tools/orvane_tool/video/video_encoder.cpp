#include "orvane_tool/video/video_encoder.h"

#include <png.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "orvane_tool/files/file_io.h"
#include "orvane_tool/files/interrupts.h"
#include "orvane_tool/files/output_file.h"
#include "orvane_tool/files/path_suffix.h"

extern char** environ;

namespace orvane::tool {
namespace {

std::vector<std::string> ffmpegArguments(const VideoSettings& v) {
    std::vector<std::string> a{"ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y",
                               // the frames: raw RGBA on standard input, bottom row first
                               "-f", "rawvideo", "-pix_fmt", "rgba", "-video_size",
                               std::to_string(v.width) + "x" + std::to_string(v.height), "-framerate",
                               std::to_string(v.fps), "-i", "pipe:0"};
    if (!v.musicFile.empty()) {
        char start[32], duration[32];
        std::snprintf(start, sizeof start, "%.6f", v.musicStart);
        std::snprintf(duration, sizeof duration, "%.6f", v.duration);
        a.insert(a.end(), {"-ss", start, "-t", duration, "-i", v.musicFile, "-map", "0:v", "-map", "1:a"});
        // MP4 carries AAC; Matroska takes the Ogg Vorbis stream as it is.
        if (endsWithAny(v.output, {".mkv"}))
            a.insert(a.end(), {"-c:a", "copy"});
        else
            a.insert(a.end(), {"-c:a", "aac", "-b:a", "192k"});
    }
    // H.264 wants even sizes: pad by a row or column when needed, or to the frame with the picture
    // in its centre (black bars). The container is named, as the temporary file ffmpeg writes
    // has no extension to tell it.
    const std::string& path = v.writePath.empty() ? v.output : v.writePath;
    const std::string pad = v.frameWidth > 0 ? "pad=" + std::to_string(v.frameWidth) + ":" +
                                                   std::to_string(v.frameHeight) + ":(ow-iw)/2:(oh-ih)/2:black"
                                             : "pad=ceil(iw/2)*2:ceil(ih/2)*2";
    a.insert(a.end(), {"-vf", "vflip," + pad, "-c:v", "libx264", "-preset", "veryfast", "-crf", "18", "-pix_fmt",
                       "yuv420p", "-f", endsWithAny(v.output, {".mkv"}) ? "matroska" : "mp4",
                       path[0] == '-' ? "./" + path : path});  // never an option
    return a;
}

}  // namespace

std::optional<VideoEncoder> VideoEncoder::start(const VideoSettings& settings, std::string& error) {
    int fds[2];
    if (pipe(fds) != 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    const std::vector<std::string> args = ffmpegArguments(settings);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own process group: Ctrl-C reaches the capture, which then closes the video properly.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, "ffmpeg", &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(fds[0]);
    if (spawned != 0) {
        close(fds[1]);
        error = spawned == ENOENT ? "ffmpeg not found: install the Debian package ffmpeg" : std::strerror(spawned);
        return std::nullopt;
    }
    registerChildProcess(pid);  // TERM or HUP ends it with the tool (Ctrl-C is capture's own)
    return VideoEncoder(pid, fds[1]);
}

VideoEncoder::VideoEncoder(VideoEncoder&& other) noexcept : pid_(other.pid_), pipe_(other.pipe_) {
    other.pid_ = -1;
    other.pipe_ = -1;
}

VideoEncoder& VideoEncoder::operator=(VideoEncoder&& other) noexcept {
    if (this != &other) {
        std::string ignored;
        finish(ignored);
        pid_ = other.pid_;
        pipe_ = other.pipe_;
        other.pid_ = -1;
        other.pipe_ = -1;
    }
    return *this;
}

VideoEncoder::~VideoEncoder() {
    std::string ignored;
    finish(ignored);
}

bool VideoEncoder::write(std::span<const std::uint8_t> rgba) {
    std::size_t done = 0;
    while (done < rgba.size()) {
        const ssize_t n = ::write(pipe_, rgba.data() + done, rgba.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool VideoEncoder::finish(std::string& error) {
    if (pid_ < 0) return true;
    close(pipe_);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    unregisterChildProcess(pid_);
    pid_ = -1;
    pipe_ = -1;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    error = "ffmpeg failed (exit status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ")";
    return false;
}

bool writeFramePng(const std::string& directory, long index, int width, int height, std::span<const std::uint8_t> rgba,
                   std::string& error) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06ld.png", index);
    return writeGlFramePng(directory + "/" + name, width, height, rgba, error, PngSpeed::Fast);
}

std::vector<std::byte> encodeGlFramePng(int width, int height, std::span<const std::uint8_t> rgba, PngSpeed speed,
                                        std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    if (speed == PngSpeed::Fast) image.flags |= PNG_IMAGE_FLAG_FAST;
    // Deflated once, into a buffer of libpng's upper bound for the image (a negative row
    // stride writes the bottom-up GL rows top row first).
    std::vector<std::byte> bytes(PNG_IMAGE_PNG_SIZE_MAX(image));
    png_alloc_size_t size = bytes.size();
    if (png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), -width * 4, nullptr) == 0) {
        error = image.message;
        return {};
    }
    bytes.resize(size);
    return bytes;
}

bool writeGlFramePng(const std::string& path, int width, int height, std::span<const std::uint8_t> rgba,
                     std::string& error, PngSpeed speed) {
    // Encoded in memory first, then written atomically: a failed write leaves no partial file.
    const std::vector<std::byte> bytes = encodeGlFramePng(width, height, rgba, speed, error);
    if (!bytes.empty() && writeFileAtomically(path, bytes, error)) return true;
    error = path + ": " + error;
    return false;
}

}  // namespace orvane::tool
