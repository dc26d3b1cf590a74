// Whole-file reading and all-or-nothing writing for the tool.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orvane::tool {

// The file's bytes, or empty with `error` set to a one-line reason.
std::optional<std::vector<std::byte>> readFileBytes(const std::string& path, std::string& error);

// Writes to a temporary file beside `path` and renames it over `path`, so a failed write
// leaves no partial output and an existing file untouched. False with `error` set on failure.
bool writeFileAtomically(const std::string& path, std::span<const std::byte> bytes, std::string& error);

}  // namespace orvane::tool
