#include "orvane_tool/files/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "orvane_tool/files/file_io.h"
#include "orvane_tool/files/input_files.h"
#include "orvane_tool/files/interrupts.h"

namespace orvane::tool {
namespace {

constexpr int MAX_LINK_DEPTH = 40;  // as the kernel's own limit on nested links

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string errnoText() { return std::strerror(errno); }

// STDOUT_FILENO or STDERR_FILENO when `path` is "-" (standard output) or names the same file as
// one of them (the kernel follows /dev/stdout's links, /proc/self/fd included); else -1.
int standardStreamNamed(const std::string& path) {
    if (path == "-") return STDOUT_FILENO;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return -1;
    for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
        struct stat stream {};
        if (fstat(fd, &stream) == 0 && stream.st_dev == st.st_dev && stream.st_ino == st.st_ino) return fd;
    }
    return -1;
}

}  // namespace

bool resolveOutputPath(const std::string& path, std::string& target, std::string& error) {
    target = path;
    for (int depth = 0; depth <= MAX_LINK_DEPTH; ++depth) {
        struct stat st {};
        if (lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = readlink(target.c_str(), link.data(), link.size());
        if (n < 0) {
            error = "cannot read the symbolic link: " + errnoText();
            return false;
        }
        link.resize(static_cast<std::size_t>(n));
        target = (link.empty() || link[0] == '/') ? link : directoryOf(target) + "/" + link;
    }
    error = "too many levels of symbolic links";
    return false;
}

OutputFile::~OutputFile() {
    if (!committed_) discard();
}

bool OutputFile::openStream(int streamFd, const std::string& destination, std::string& error) {
    direct_ = stream_ = true;
    streamFd_ = streamFd;
    target_ = destination;
    std::fflush(nullptr);  // what stdio holds goes first
    // A duplicate: it shares the stream's offset and append mode, and closing it leaves the stream.
    fd_ = fcntl(streamFd, F_DUPFD_CLOEXEC, 3);
    if (fd_ < 0) error = streamFd == STDOUT_FILENO ? "standard output is closed" : "standard error is closed";
    return fd_ >= 0;
}

bool OutputFile::open(const std::string& destination, std::string& error) {
    if (const int streamFd = standardStreamNamed(destination); streamFd >= 0)
        return openStream(streamFd, destination, error);
    if (!resolveOutputPath(destination, target_, error)) return false;
    struct stat st {};
    const bool exists = stat(target_.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        error = "is a directory";
        return false;
    }
    if (const auto input = exists ? inputFileNamed(st) : std::nullopt) {
        error = "is an input of this command (" + *input + "); it is left as it is";
        return false;
    }
    if (exists && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))) {
        // A pipe or a character device (/dev/null, /dev/stdout) is written as it is.
        direct_ = true;
        writePath_ = target_;
        fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd_ < 0) error = errnoText();
        return fd_ >= 0;
    }
    if (exists && !S_ISREG(st.st_mode)) {
        error = "is not a regular file, a pipe or a character device; it is left as it is";
        return false;
    }
    // A short name beside the target: the same file system (so the rename is atomic) and
    // within the 255-byte name limit however long the target's own name is.
    std::string temp = directoryOf(target_) + "/.orvane-XXXXXX";
    fd_ = mkostemp(temp.data(), O_CLOEXEC);
    if (fd_ < 0) {
        error = errnoText();
        return false;
    }
    writePath_ = std::move(temp);
    registered_ = registerTemporaryFile(writePath_.c_str());
    // mkstemp makes the file 0600: give it the replaced file's mode, or a plain create's.
    mode_t mode = 0;
    if (exists) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    fchmod(fd_, mode);
    return true;
}

bool OutputFile::write(std::span<const std::byte> bytes, std::string& error) {
    return writeAllBytes(fd_, bytes, error);
}

bool OutputFile::finish(std::string& error) {
    if (fd_ < 0) return true;
    // fsync is where a full disk or a network file system reports a failed write at the latest.
    const bool synced = direct_ || fsync(fd_) == 0;
    const int syncErrno = errno;
    const bool closed = close(fd_) == 0;
    fd_ = -1;
    if (!synced || !closed) {
        error = synced ? errnoText() : std::strerror(syncErrno);
        return false;
    }
    return true;
}

bool OutputFile::commit(std::string& error) {
    if (!finish(error)) return false;
    if (!direct_ && std::rename(writePath_.c_str(), target_.c_str()) != 0) {
        error = errnoText();
        return false;
    }
    committed_ = true;
    if (registered_) unregisterTemporaryFile(writePath_.c_str());
    registered_ = false;
    return true;
}

void OutputFile::discard() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    if (!direct_ && !writePath_.empty()) unlink(writePath_.c_str());
    if (registered_) unregisterTemporaryFile(writePath_.c_str());
    registered_ = false;
    writePath_.clear();
}

}  // namespace orvane::tool
