// Model import: the model library in its child process (model_library.h), then the conversion
// (model_import.h).
#include "orvane_tool/import/model_import.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "orvane_tool/import/model_library.h"

namespace orvane::tool {
namespace {

// A vertex as the joining compares it: the bits of x, y, z, u, v, with -0 read as +0 so that
// the two zeros join.
using VertexKey = std::array<std::uint32_t, 5>;

struct VertexKeyHash {
    std::size_t operator()(const VertexKey& key) const {
        std::size_t h = 0;
        for (const std::uint32_t word : key) h = h * 1000003u ^ word;
        return h;
    }
};

VertexKey keyOf(const MeshFileVertex& v) {
    auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f + 0.0f); };
    return {bits(v.x), bits(v.y), bits(v.z), bits(v.u), bits(v.v)};
}

class VertexJoiner {
public:
    void addCorner(const MeshFileVertex& v) {
        const auto [it, added] = indexOf_.try_emplace(keyOf(v), static_cast<std::uint32_t>(model_.vertices.size()));
        if (added) model_.vertices.push_back(v);
        model_.indices.push_back(it->second);
    }
    ImportedModel take() { return std::move(model_); }

private:
    ImportedModel model_;
    std::unordered_map<VertexKey, std::uint32_t, VertexKeyHash> indexOf_;
};

bool finite(const MeshFileVertex& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.u) && std::isfinite(v.v);
}

// `value` rounded to a float; false when it lies beyond the largest float (it would be infinite).
bool toFloat(double value, float& out) {
    if (!(std::fabs(value) <= std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(value);
    return true;
}

// Centres and scales the positions in double precision: the centre of a box spanning the whole
// float range is exact there, and each coordinate is rounded once. Returns how many vertices
// came out non-finite (those keep their old position).
std::size_t adjust(std::vector<MeshFileVertex>& vertices, const ImportOptions& options) {
    double centre[3] = {0.0, 0.0, 0.0};
    float MeshFileVertex::*const axes[3] = {&MeshFileVertex::x, &MeshFileVertex::y, &MeshFileVertex::z};
    if (options.center && !vertices.empty())
        for (int a = 0; a < 3; ++a) {
            const auto [lo, hi] =
                std::minmax_element(vertices.begin(), vertices.end(),
                                    [&](const auto& p, const auto& q) { return p.*axes[a] < q.*axes[a]; });
            centre[a] = (static_cast<double>((*lo).*axes[a]) + static_cast<double>((*hi).*axes[a])) / 2.0;
        }
    std::size_t overflowed = 0;
    for (MeshFileVertex& v : vertices) {
        float moved[3];
        bool ok = true;
        for (int a = 0; a < 3; ++a)
            ok = toFloat((static_cast<double>(v.*axes[a]) - centre[a]) * options.scale, moved[a]) && ok;
        if (!ok) {
            ++overflowed;
            continue;
        }
        v.x = moved[0];
        v.y = moved[1];
        v.z = moved[2];
        if (options.flipV) v.v = 1.0f - v.v;
    }
    return overflowed;
}

}  // namespace

ImportedModel convertCorners(std::span<const MeshFileVertex> corners, const ImportOptions& options) {
    VertexJoiner joiner;
    std::size_t dropped = 0;
    for (std::size_t t = 0; t + 3 <= corners.size(); t += 3) {
        if (!finite(corners[t]) || !finite(corners[t + 1]) || !finite(corners[t + 2])) {
            ++dropped;  // an infinite or NaN corner would poison the bounds and the drawing
            continue;
        }
        for (std::size_t k = 0; k < 3; ++k) joiner.addCorner(corners[t + k]);
    }
    ImportedModel model = joiner.take();
    model.droppedTriangles = dropped;
    model.overflowedVertices = adjust(model.vertices, options);
    return model;
}

std::optional<ImportedModel> importModel(const std::string& path, const ImportOptions& options, std::string& error) {
    auto answer = readModelInChild(path, options, error);
    if (!answer) return std::nullopt;
    ImportedModel model = convertCorners(answer->corners, options);
    model.files = std::move(answer->files);
    if (model.indices.empty()) {
        error = model.droppedTriangles > 0 ? "every triangle of the model has a non-finite (infinite or NaN) coordinate"
                                           : "the model holds no triangles";
        return std::nullopt;
    }
    if (model.overflowedVertices > 0) {
        const std::size_t n = model.overflowedVertices;
        error = "--scale puts " + std::to_string(n) + (n == 1 ? " vertex" : " vertices") +
                " past the largest float (about 3.4e38); the mesh would hold infinities";
        return std::nullopt;
    }
    return model;
}

}  // namespace orvane::tool
