// Fuzz target: import's own processing around the model library. The first byte chooses:
//  - the conversion after the library (what the child sends back is only raw corners): every
//    index names a vertex, every triangle kept keeps its three corners, and nothing non-finite
//    gets through, whatever --center and --scale do, unless the model is refused for it;
//  - the PLY check before the library: any bytes are judged without reading past them;
//  - the reference check: a name the library may open for a model, normalised independently
//    (std::filesystem), is neither absolute nor leads out of the model's folder.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "orvane_tool/import/model_checks.h"
#include "orvane_tool/import/model_import.h"

using namespace orvane;
using namespace orvane::tool;

namespace {

void fuzzConversion(std::uint8_t flags, const std::uint8_t* data, std::size_t size) {
    constexpr float SCALES[] = {1.0f, 0.5f, 10.0f, 1e30f, 3e38f, 1e-30f, 2.0f, 1e20f};
    ImportOptions options;
    options.center = (flags & 1) != 0;
    options.flipV = (flags & 2) != 0;
    options.scale = SCALES[(flags >> 2) & 7];
    std::vector<MeshFileVertex> corners(size / sizeof(MeshFileVertex));
    if (!corners.empty()) std::memcpy(corners.data(), data, corners.size() * sizeof(MeshFileVertex));

    const ImportedModel model = convertCorners(corners, options);
    const std::size_t triangles = corners.size() / 3;
    if (model.indices.size() != 3 * (triangles - model.droppedTriangles)) std::abort();
    if (model.vertices.size() > model.indices.size()) std::abort();
    for (const std::uint32_t index : model.indices)
        if (index >= model.vertices.size()) std::abort();
    if (model.overflowedVertices > 0) return;  // importModel refuses the model
    for (const MeshFileVertex& v : model.vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z) || !std::isfinite(v.u) ||
            !std::isfinite(v.v))
            std::abort();
}

void fuzzReference(std::string_view text) {
    const std::size_t zero = text.find('\0');
    if (zero == std::string_view::npos) return;
    const std::string_view model = text.substr(0, zero), requested = text.substr(zero + 1);
    if (!referenceProblem(model, requested).empty() || requested == model) return;
    const std::string_view written = referenceAsWritten(model, requested);
    if (!requested.ends_with(written)) std::abort();
    const std::filesystem::path normal = std::filesystem::path(written).lexically_normal();
    if (normal.is_absolute() || (!normal.empty() && *normal.begin() == "..")) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t mode = data[0] % 3, flags = static_cast<std::uint8_t>(data[0] / 3);
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    if (mode == 0) fuzzConversion(flags, rest.data(), rest.size());
    if (mode == 1) plyDataProblem(std::as_bytes(rest));
    if (mode == 2) fuzzReference(std::string_view(reinterpret_cast<const char*>(rest.data()), rest.size()));
    return 0;
}
