// Model import through the model library (model_import.h).
#include "orvane_tool/model_import.h"

#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <assimp/Importer.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <unordered_map>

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

void addMesh(const aiMesh& mesh, VertexJoiner& joiner) {
    const aiVector3D* uvs = mesh.HasTextureCoords(0) ? mesh.mTextureCoords[0] : nullptr;
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        if (face.mNumIndices != 3) continue;  // a point or a line: nothing to draw
        if (std::any_of(face.mIndices, face.mIndices + 3, [&](unsigned i) { return i >= mesh.mNumVertices; })) continue;
        for (unsigned k = 0; k < 3; ++k) {
            const unsigned i = face.mIndices[k];
            const aiVector3D& p = mesh.mVertices[i];
            const aiVector3D uv = uvs != nullptr ? uvs[i] : aiVector3D(0.0f, 0.0f, 0.0f);
            joiner.addCorner({p.x, p.y, p.z, uv.x, uv.y});
        }
    }
}

void adjust(std::vector<MeshFileVertex>& vertices, const ImportOptions& options) {
    float cx = 0.0f, cy = 0.0f, cz = 0.0f;
    if (options.center && !vertices.empty()) {
        auto middle = [&](float MeshFileVertex::*axis) {
            const auto [lo, hi] = std::minmax_element(vertices.begin(), vertices.end(),
                                                      [&](const auto& a, const auto& b) { return a.*axis < b.*axis; });
            return ((*lo).*axis + (*hi).*axis) / 2.0f;
        };
        cx = middle(&MeshFileVertex::x);
        cy = middle(&MeshFileVertex::y);
        cz = middle(&MeshFileVertex::z);
    }
    for (MeshFileVertex& v : vertices) {
        v.x = (v.x - cx) * options.scale;
        v.y = (v.y - cy) * options.scale;
        v.z = (v.z - cz) * options.scale;
        if (options.flipV) v.v = 1.0f - v.v;
    }
}

}  // namespace

std::optional<ImportedModel> importModel(const std::string& path, const ImportOptions& options, std::string& error) {
    Assimp::Importer importer;
    // Node transforms are baked into the vertices, so the meshes come out placed as in the
    // model; polygons become triangles (their winding kept: counter-clockwise from the front);
    // the validation refuses a scene whose faces name vertices it lacks.
    const aiScene* scene = importer.ReadFile(
        path, aiProcess_ValidateDataStructure | aiProcess_Triangulate | aiProcess_PreTransformVertices);
    if (scene == nullptr) {
        error = std::string("cannot import: ") + importer.GetErrorString();
        if (error == "cannot import: ") error += "not a model file the importer can read";
        return std::nullopt;
    }
    VertexJoiner joiner;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) addMesh(*scene->mMeshes[m], joiner);
    ImportedModel model = joiner.take();
    if (model.indices.empty()) {
        error = "the model holds no triangles";
        return std::nullopt;
    }
    adjust(model.vertices, options);
    return model;
}

}  // namespace orvane::tool
