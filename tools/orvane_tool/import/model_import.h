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
    // Wall-clock time, for what uses no processor time (a file that blocks): twice the processor
    // time, as a machine shared with other work gives the child less than all of a core.
    int wallSeconds = 120;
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
    // Vertices --scale took past the largest float (the centre is worked out without overflow,
    // and a centred coordinate stays within the model's own span); importModel refuses them.
    std::size_t overflowedVertices = 0;
    std::vector<std::string> files;  // every file read: the model and the files it names
};

// The conversion after the library: corners as the library gives them, three per triangle,
// each x, y, z, u, v. Triangles with a non-finite coordinate are dropped and counted; the rest
// are joined and adjusted as importModel describes, in double precision and rounded once, and
// checked to be finite again after that.
ImportedModel convertCorners(std::span<const MeshFileVertex> corners, const ImportOptions& options);

// The model in the file at `path`, or empty with `error` set to a one-line reason. Refused: a
// path that is not a regular file, a model that reads files outside its folder, a PLY whose
// data is shorter than its header says, more than IMPORT_MAX_TRIANGLES triangles
// (model_checks.h), and coordinates the options make infinite.
std::optional<ImportedModel> importModel(const std::string& path, const ImportOptions& options, std::string& error);

}  // namespace orvane::tool
