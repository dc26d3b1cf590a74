// The regular files a command has read, by device and inode, so that none of its outputs
// replaces one of them: `compile work.txt -o work.txt`, an output over a file the scene text
// includes, `pack a.tga -o a.tga`, an unpacked entry over its own pack. readFileBytes notes every
// file it reads; a command whose files are read elsewhere (import's model library) notes them
// itself. runTool forgets them around each command, so in-process runs do not see each other's.
//
// Only regular files are noted: a pipe or a device (/dev/stdin, a terminal) is no file an output
// could destroy. Safe to use from the frame writer's thread.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

namespace orvane::tool {

// Notes the file `st` describes (from stat or fstat) under the name `path` it was read by.
void noteInputFile(const struct stat& st, const std::string& path);
// The same for a path that is stat()ed here; nothing when it is missing or not a regular file.
void noteInputFile(const std::string& path);
void forgetInputFiles();

// The name an input was read by when `st` describes one of them, else none.
std::optional<std::string> inputFileNamed(const struct stat& st);

// Forgets the inputs when it is made and when it ends: one command's run.
struct InputFilesScope {
    InputFilesScope() { forgetInputFiles(); }
    ~InputFilesScope() { forgetInputFiles(); }
    InputFilesScope(const InputFilesScope&) = delete;
    InputFilesScope& operator=(const InputFilesScope&) = delete;
};

}  // namespace orvane::tool
