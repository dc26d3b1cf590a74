// Scene model costs: loading a script the size of a full demo, and the per-frame key-frame
// evaluation of an animated operation.
#include <benchmark/benchmark.h>

#include <string>

#include "scene/scene_loader.h"
#include "scene_text/scene_text.h"
#include "shell/node_factory.h"

namespace {

using namespace orvane;

// A script shaped like a full demo: 40 textures of 8 build operations, 40 meshes with 4
// animated operations of 3 keys each, 3 cameras, the clock.
std::vector<std::byte> demoSizedScript() {
    std::string text;
    for (int i = 0; i < 40; ++i) {
        text += "texture start=0 end=145 { build {\n";
        for (int k = 0; k < 8; ++k) text += "  TEX_PLASMA blend=BLEND_ADD smooth freq_x=2 freq_y=3 red=160 \"t\"\n";
        text += "} }\n";
    }
    for (int i = 0; i < 40; ++i) {
        text += "mesh start=0 end=145 { anim {\n";
        for (int k = 0; k < 4; ++k)
            text +=
                "  MESH_TRANSFORM animated\n    key 0 smooth x=1\n    key 10 smooth x=2 y=3\n    key 20 local x=5\n";
        text += "} build { MESH_SPHERE around=32 pole_to_pole=16 radius=64 } }\n";
    }
    for (int i = 0; i < 3; ++i) text += "camera start=0 end=145 { anim { CAM_VIEW eye_z=-320 } }\n";
    text += "clock start=0 end=200 { anim { CLOCK_CAMERA animated key 0 step camera=0 } }\n";
    return scenetext::writeSceneScript(scenetext::compileSceneText(text).document);
}

void BM_loadScene(benchmark::State& state) {
    const std::vector<std::byte> script = demoSizedScript();
    for (auto _ : state) {
        NodeRegistry registry;
        ClockNode clock;
        benchmark::DoNotOptimize(loadScene(script, registry, clock, makeSceneNode));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * script.size()));
}
BENCHMARK(BM_loadScene);

// One spline segment of a five-key operation, at a time that walks to the fourth key.
void BM_evaluate(benchmark::State& state) {
    Operation op;
    for (int k = 0; k < 5; ++k) {
        auto key = std::make_unique<OpKey>();
        key->time = static_cast<float>(k * 10);
        for (int i = 0; i < OP_PARAM_COUNT; ++i)
            key->values[static_cast<std::size_t>(i)] = std::bit_cast<std::uint32_t>(float(k + i));
        op.keys.append(std::move(key));
    }
    float t = 25.0f;
    for (auto _ : state) {
        op.evaluate(t);
        benchmark::DoNotOptimize(op.params);
        t = t == 25.0f ? 26.0f : 25.0f;
    }
}
BENCHMARK(BM_evaluate);

}  // namespace
