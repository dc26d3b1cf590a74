// Reading a binary scene script file for the tool, with the error messages that name the
// byte offset where it went wrong.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "scene_text/scene_document.h"

namespace orvane::tool {

struct ScriptFile {
    std::vector<std::byte> bytes;
    scenetext::DocumentRead read;
};

enum class Strictness {
    WholeFile,      // the six blocks must end exactly at the end of the file
    AllowTrailing,  // bytes after the six blocks are reported by the caller, not refused
};

// Empty when a script whose reading ended with `scan` is acceptable; else "byte N: ..." saying
// where it breaks (a truncated record or count; with WholeFile, bytes after the last block).
std::string scriptProblem(const ScriptScan& scan, std::size_t fileSize, Strictness strictness);

// The script, read record by record; empty after printing "PATH: ..." when the file cannot be
// read, ends inside a record, or (WholeFile) has bytes after the last block.
std::optional<ScriptFile> readScriptFile(const std::string& path, Strictness strictness, std::ostream& err);

}  // namespace orvane::tool
