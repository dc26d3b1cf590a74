// Models in the formats authors export (OBJ, glTF 2.0, PLY, STL and the others the model
// library reads) turned into the mesh file's vertex and index lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "mesh/mesh_file_format.h"

namespace orvane::tool {

struct ImportOptions {
    float scale = 1.0f;   // positions multiplied by it (after centring)
    bool center = false;  // move the centre of the bounding box to the origin
    bool flipV = false;   // v := 1 - v, for texture coordinates counted from the top
    // The model library runs in a child process held to these; a crash, a time-out or running
    // out of memory there is "the model library failed (...)", never the tool's own end.
    int cpuSeconds = 60;
    std::size_t memoryBytes = std::size_t{4} << 30;  // address space; not set under sanitizers
};

// Every triangle of every mesh, node transforms applied, in scene order; faces with more corners
// are triangulated and points and lines left out. A vertex is a position with the first texture
// coordinate set ((0, 0) for a mesh without one); corners with the same position and texture
// coordinate share one vertex, numbered in order of first use. Indices are 32-bit here: the
// caller checks the count against what a mesh file can hold.
struct ImportedModel {
    std::vector<MeshFileVertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle, counter-clockwise from the front
    std::size_t droppedTriangles = 0;    // left out for a non-finite coordinate
};

// The conversion after the library: corners as the library gives them, three per triangle,
// each x, y, z, u, v. Triangles with a non-finite coordinate are dropped and counted; the rest
// are joined and adjusted as importModel describes.
ImportedModel convertCorners(std::span<const MeshFileVertex> corners, const ImportOptions& options);

// The model in the file at `path`, or empty with `error` set to a one-line reason.
std::optional<ImportedModel> importModel(const std::string& path, const ImportOptions& options, std::string& error);

}  // namespace orvane::tool
