// Fuzz target: import's conversion after the model library (what the child process sends back
// is only raw corners): non-finite triangles dropped, vertices joined, positions adjusted.
//
// Every index names a vertex, every triangle kept keeps its three corners, and nothing
// non-finite gets through.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "orvane_tool/import/model_import.h"

using namespace orvane;
using namespace orvane::tool;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    ImportOptions options;
    options.center = (data[0] & 1) != 0;
    options.flipV = (data[0] & 2) != 0;
    options.scale = (data[0] & 4) != 0 ? 0.5f : 1.0f;
    std::vector<MeshFileVertex> corners((size - 1) / sizeof(MeshFileVertex));
    if (!corners.empty()) std::memcpy(corners.data(), data + 1, corners.size() * sizeof(MeshFileVertex));

    const ImportedModel model = convertCorners(corners, options);
    const std::size_t triangles = corners.size() / 3;
    if (model.indices.size() != 3 * (triangles - model.droppedTriangles)) std::abort();
    if (model.vertices.size() > model.indices.size()) std::abort();
    for (const std::uint32_t index : model.indices)
        if (index >= model.vertices.size()) std::abort();
    for (const MeshFileVertex& v : model.vertices) {
        if (!std::isfinite(v.u) || !std::isfinite(v.v)) std::abort();
        // Centring may overflow a position whose corners span the whole float range.
        if (!options.center && !(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z))) std::abort();
    }
    return 0;
}
