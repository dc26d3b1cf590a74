// Mesh build costs on a mesh the size of the largest mesh file of the demo (3,160 positions):
// the whole build chain of a typical script (primitive, bake transform, smooth normals,
// displacement, smooth normals again, GPU-ready geometry with tangents), and the smooth-normal
// pass in one pass over the triangles against the definition (every position against every
// triangle).
#include <benchmark/benchmark.h>

#include <memory>

#include "mesh/mesh_node.h"
#include "mesh/mesh_operations.h"
#include "mesh/mesh_ops.h"
#include "scene/scene_state.h"
#include "texture/texture_node.h"

namespace {

using namespace orvane;

Operation meshOp(std::uint8_t type, std::initializer_list<std::pair<int, float>> params) {
    Operation op;
    op.word = OP_ENABLED | type;
    for (const auto& [index, value] : params) op.setParam(index, value);
    return op;
}

// A 78 x 39 grid: 79 x 40 = 3,160 positions, 6,084 triangles.
void buildChain(MeshNode& mesh) {
    Operation ops[] = {
        meshOp(MESH_GRID, {{0, 78}, {1, 39}, {3, 256}, {4, 128}}),
        meshOp(MESH_BAKE_TRANSFORM, {{1, 16}, {3, 30}, {4, 45}, {6, 50}}),
        meshOp(MESH_NORMALS, {{0, 1}}),
        meshOp(MESH_DISPLACE, {{0, 0}, {3, 20}}),
        meshOp(MESH_NORMALS, {{0, 1}}),
    };
    for (Operation& op : ops) mesh.applyOp(op);
    mesh.buildGeometry();
}

// Texture 0 of the active registry: a 256 x 256 blue ramp for the displacement.
struct DisplaceTexture {
    DisplaceTexture() {
        auto texture = std::make_unique<TextureNode>();
        for (std::size_t i = 0; i < texture->pixels.size(); ++i) texture->pixels[i] = 0xFF000000u | (i * 7u & 0xFFu);
        registry.list(NodeCategory::Texture).append(std::move(texture));
        sceneState.reset(&registry);
    }
    ~DisplaceTexture() { sceneState.reset(); }
    NodeRegistry registry;
};

void BM_meshBuildChain(benchmark::State& state) {
    const DisplaceTexture texture;
    for (auto _ : state) {
        MeshNode mesh;
        buildChain(mesh);
        benchmark::DoNotOptimize(mesh.geometry.vertices.data());
    }
}
BENCHMARK(BM_meshBuildChain)->Unit(benchmark::kMillisecond);

template <std::vector<Vec3> (*Smooth)(const MeshNode&, const std::vector<Vec3>&)>
void BM_smoothNormals(benchmark::State& state) {
    const DisplaceTexture texture;
    MeshNode mesh;
    buildChain(mesh);
    const std::vector<Vec3> faces = faceNormals(mesh);
    for (auto _ : state) benchmark::DoNotOptimize(Smooth(mesh, faces).data());
    state.counters["positions"] = static_cast<double>(mesh.positionCount());
    state.counters["triangles"] = static_cast<double>(faces.size());
}
BENCHMARK(BM_smoothNormals<smoothNormals>)->Name("BM_smoothNormals/onePass")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_smoothNormals<smoothNormalsByDefinition>)
    ->Name("BM_smoothNormals/byDefinition")
    ->Unit(benchmark::kMillisecond);

}  // namespace
