// Models in the formats authors export (OBJ, glTF 2.0, PLY, STL and the others the model
// library reads) turned into the mesh file's vertex and index lists.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "mesh/mesh_file_format.h"

namespace orvane::tool {

struct ImportOptions {
    float scale = 1.0f;   // positions multiplied by it (after centring)
    bool center = false;  // move the centre of the bounding box to the origin
    bool flipV = false;   // v := 1 - v, for texture coordinates counted from the top
};

// Every triangle of every mesh, node transforms applied, in scene order; faces with more corners
// are triangulated and points and lines left out. A vertex is a position with the first texture
// coordinate set ((0, 0) for a mesh without one); corners with the same position and texture
// coordinate share one vertex, numbered in order of first use. Indices are 32-bit here: the
// caller checks the count against what a mesh file can hold.
struct ImportedModel {
    std::vector<MeshFileVertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle, counter-clockwise from the front
};

// The model in the file at `path`, or empty with `error` set to a one-line reason.
std::optional<ImportedModel> importModel(const std::string& path, const ImportOptions& options, std::string& error);

}  // namespace orvane::tool
