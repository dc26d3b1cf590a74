// Files written into one directory all together or not at all (unpack). Each file is written
// whole into a private staging directory inside the destination (".orvane-unpack-XXXXXX": the
// same file system, so moving a file into place is one rename), with one file open at a time
// however many there are. commit() moves them all into place with INT, TERM and HUP held off,
// and puts back what it moved when one of them fails, so a signal or a failure finds either
// every file in place or none. The staging directory and what is left in it (the files, or the
// ones they replaced) go with the object, and with a signal (interrupts.h).
//
// A file replaces whatever is at its name in the directory itself: a symbolic link there is
// replaced, never written through, so nothing lands outside the directory (as archive tools
// do). A directory, a FIFO, a device or socket, or a file this command has read
// (input_files.h) at that name is refused and left as it is.
#pragma once

#include <atomic>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace orvane::tool {

class StagedDirectory {
public:
    StagedDirectory() = default;
    StagedDirectory(const StagedDirectory&) = delete;
    StagedDirectory& operator=(const StagedDirectory&) = delete;
    ~StagedDirectory();

    // Opens `directory`, which must exist, and makes the staging directory in it. False with
    // `error` set.
    bool open(const std::string& directory, std::string& error);
    // Writes the file to be named `name` (a plain file name, no '/'). False with `error` set.
    bool add(const std::string& name, std::span<const std::byte> bytes, std::string& error);
    // Moves every file into place. False with `error` set and `failedName` the file that could
    // not be moved; then none is in place.
    bool commit(std::string& error, std::string& failedName);

private:
    void removeStaging();

    std::string staging_;
    int directoryFd_ = -1, stagingFd_ = -1;
    std::vector<std::string> names_;  // file i of the staging directory is named names_[i]
    std::atomic<long> count_{0};      // names 0 .. count_ - 1 may exist in the staging directory
    bool registered_ = false;
};

}  // namespace orvane::tool
