/*
 * Reads a whole input under a byte cap and writes outputs through OutputFile. readFileBytes stats
 * the open descriptor once. A regular file over the cap is refused by its size; any other regular
 * file is noted as an input, so no output of the command can replace it. A pipe or device has no
 * size, so its cap is lowered to NON_REGULAR_INPUT_MAX and checked as bytes arrive.
 * writeFileAtomically chains open, write and commit, and stops at the first that fails.
 */
#include "orvane_tool/files/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "orvane_tool/files/input_files.h"
#include "orvane_tool/files/output_file.h"

namespace orvane::tool {
namespace {

std::string tooLarge(std::size_t maxBytes) {
    return "; the largest accepted is " + std::to_string(maxBytes) + " bytes";
}

}  // namespace

std::optional<std::vector<std::byte>> readFileBytes(const std::string& path, std::string& error, std::size_t maxBytes) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    struct stat st {};
    const bool statted = fstat(fd, &st) == 0;
    const bool regular = statted && S_ISREG(st.st_mode);
    if (regular && static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        close(fd);
        error = "the file is " + std::to_string(st.st_size) + " bytes" + tooLarge(maxBytes);
        return std::nullopt;
    }
    // open succeeds on a directory, so a directory is refused here with its own message rather
    // than as a failing read.
    if (statted && S_ISDIR(st.st_mode)) {
        close(fd);
        error = "is a directory";
        return std::nullopt;
    }
    if (regular) noteInputFile(st, path);  // so that no output of this command replaces it
    // For a pipe read with the 1 GiB PACK_INPUT_MAX, at most 64 MiB is read.
    if (!regular) maxBytes = std::min(maxBytes, NON_REGULAR_INPUT_MAX);
    std::vector<std::byte> bytes;
    if (regular) bytes.reserve(static_cast<std::size_t>(st.st_size));
    std::byte buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::string("read error: ") + std::strerror(errno);
            close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        // The cap is checked before appending, so the vector never holds more than maxBytes. A
        // regular file that grew after fstat is refused this way too.
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
            close(fd);
            error = "more than " + std::to_string(maxBytes) + " bytes" +
                    (regular ? ", the largest accepted" : " from a pipe or device, the most read from one");
            return std::nullopt;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    close(fd);
    return bytes;
}

bool writeAllBytes(int fd, std::span<const std::byte> bytes, std::string& error) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? std::strerror(errno) : "no space left on device";
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool writeFileAtomically(const std::string& path, std::span<const std::byte> bytes, std::string& error) {
    OutputFile file;
    // When write or commit fails, the OutputFile's destructor removes the temporary file.
    return file.open(path, error) && file.write(bytes, error) && file.commit(error);
}

}  // namespace orvane::tool
