// Writing one output of the tool so that a failure loses nothing: the bytes go to a temporary
// file beside the destination (a short name, so destinations of up to 255 bytes work), and
// only commit() renames it over the destination. A symbolic link is followed to its target, so
// the link stays and its target is written. A FIFO or character device (/dev/null, a pipe) is
// written directly and never replaced; a directory, block device or socket is refused, and so
// is a file this command has read (input_files.h): an output never replaces its own input.
//
// "-" is standard output. So is any path that names the process's own standard output or
// error (/dev/stdout, /proc/self/fd/1, a file the shell redirected them to): such an output is
// written to the stream itself, at its offset, appending where the shell appends (`>> log`),
// never replaced by a new file.
//
// Temporary files are registered with the interrupt handling (interrupts.h), so Ctrl-C or
// SIGTERM removes them too; only SIGKILL can leave one behind.
#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace orvane::tool {

class OutputFile {
public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();  // an output never committed is removed (its temporary file; a device is left)

    // Prepares `destination` for writing. False with `error` set to a one-line reason.
    bool open(const std::string& destination, std::string& error);
    bool write(std::span<const std::byte> bytes, std::string& error);
    // Closes the file, checking that everything reached it; the temporary file stays unrenamed.
    bool finish(std::string& error);
    // finish(), then renames the temporary file over the destination.
    bool commit(std::string& error);
    // Removes the temporary file now (after a failure elsewhere).
    void discard();

    // Where the bytes go: the temporary file, or the FIFO or device itself. A child process
    // (the video encoder) may write this path instead of write() after open() and finish().
    // Empty for a standard stream.
    const std::string& writePath() const { return writePath_; }
    // The file the output ends up as once committed (a symbolic link's final target).
    const std::string& target() const { return target_; }
    bool direct() const { return direct_; }
    // Written to standard output or error (then also direct()).
    bool stream() const { return stream_; }
    // Whether both write to one place (the same stream, or the same final target).
    bool sameDestination(const OutputFile& other) const {
        return stream_ == other.stream_ && (stream_ ? streamFd_ == other.streamFd_ : target_ == other.target_);
    }

private:
    bool openStream(int streamFd, const std::string& destination, std::string& error);

    std::string target_, writePath_;
    int fd_ = -1, streamFd_ = -1;
    bool direct_ = false, stream_ = false, committed_ = false, registered_ = false;
};

// The final target of `path` after following symbolic links (at most 40), the path itself when
// it is no link. False with `error` set when a link cannot be read or the chain is too long.
bool resolveOutputPath(const std::string& path, std::string& target, std::string& error);

}  // namespace orvane::tool
