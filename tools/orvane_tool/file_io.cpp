/*
 * Reads a whole file through stdio in 64 KiB chunks. Writes a file by creating a unique temporary
 * file beside the destination, filling it and renaming it over the destination. A failed write
 * removes the temporary file and leaves the destination as it was.
 */
#include "orvane_tool/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace orvane::tool {

std::optional<std::vector<std::byte>> readFileBytes(const std::string& path, std::string& error) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    std::vector<std::byte> bytes;
    std::byte buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    // fread returns 0 both at the end of the file and on an error, so ferror is what tells the two
    // apart.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        error = "read error";
        return std::nullopt;
    }
    return bytes;
}

bool writeFileAtomically(const std::string& path, std::span<const std::byte> bytes, std::string& error) {
    std::string temp = path + ".tmp-XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    // mkstemp makes the file 0600; give it the mode a plain create would have.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = std::strerror(errno);
            close(fd);
            unlink(temp.c_str());
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // close is checked before the rename, so a write that fails only when the file is closed never
    // replaces the destination.
    if (close(fd) != 0 || std::rename(temp.c_str(), path.c_str()) != 0) {
        error = std::strerror(errno);
        unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace orvane::tool
