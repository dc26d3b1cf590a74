// The model library in a child process, held to processor time, memory and wall-clock limits
// (ImportOptions), so that whatever it does with a hostile file (a stack overflow on deep
// nesting, an endless loop, a runaway allocation, a file that never ends) ends with the child.
// Before the library, the child runs import's own checks (model_checks.h); the library opens
// files only inside the model's folder. The parent reads a bounded answer.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "orvane_tool/import/model_import.h"

namespace orvane::tool {

struct LibraryAnswer {
    std::vector<MeshFileVertex> corners;  // three per triangle, as the library holds them
    std::vector<std::string> files;       // what the library opened: the model and the files it names
};

// The model's triangles, or empty with `error` set to a one-line reason.
std::optional<LibraryAnswer> readModelInChild(const std::string& path, const ImportOptions& options,
                                              std::string& error);

}  // namespace orvane::tool
