/*
 * Keeps a process-wide map from each noted regular file's device and inode to the path it was
 * first read by. A mutex guards the map so that another thread may note or look up files.
 * forgetInputFiles empties it between commands.
 */
#include "orvane_tool/files/input_files.h"

#include <map>
#include <mutex>
#include <utility>

namespace orvane::tool {
namespace {

using FileId = std::pair<dev_t, ino_t>;

std::mutex inputsMutex;
std::map<FileId, std::string> inputs;  // the first name each file was read by

}  // namespace

void noteInputFile(const struct stat& st, const std::string& path) {
    if (!S_ISREG(st.st_mode)) return;
    const std::lock_guard lock(inputsMutex);
    // try_emplace keeps the first name: a file read as a.txt and again through a link b.txt stays
    // a.txt.
    inputs.try_emplace(FileId{st.st_dev, st.st_ino}, path);
}

void noteInputFile(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) == 0) noteInputFile(st, path);
}

void forgetInputFiles() {
    const std::lock_guard lock(inputsMutex);
    inputs.clear();
}

std::optional<std::string> inputFileNamed(const struct stat& st) {
    if (!S_ISREG(st.st_mode)) return std::nullopt;
    const std::lock_guard lock(inputsMutex);
    const auto it = inputs.find(FileId{st.st_dev, st.st_ino});
    if (it == inputs.end()) return std::nullopt;
    return it->second;
}

}  // namespace orvane::tool
