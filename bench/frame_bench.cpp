// Frame costs: a mid-size scene (40 lit, textured spheres of 3,072 triangles, one fountain of
// 300 particles, glow and a ring blur of 8 copies) drawn headless at the demo's sizes.
//
// Each iteration is one main-loop turn with a fixed 1/60 s step: the clock step and the frame.
// "engine_cpu_ms" is the CPU time of the rendering thread inside the step and the frame (our
// code and the driver's command building on this thread); the iteration's real time also waits
// for the GPU (glFinish), so it is the whole frame. With Mesa's software rasteriser the
// difference is the rasterisation done by its worker threads.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <string>

#include "render/frame.h"
#include "scene_text/scene_text.h"
#include "shell/scene_session.h"

namespace {

using namespace orvane;

std::string midSizeScene() {
    std::string text =
        "texture start=0 end=145 { build { TEX_PLASMA smooth freq_x=2 freq_y=3 red=200 green=120 blue=60 } }\n"
        "light start=0 end=145 { anim { LIGHT_POSITION x=320 y=320 z=640\n"
        "  LIGHT_COLOURS ambient_red=60 ambient_green=60 ambient_blue=60 diffuse_red=255 diffuse_green=255 "
        "diffuse_blue=255 specular_red=255 specular_green=255 specular_blue=255 } }\n";
    for (int i = 0; i < 40; ++i) {
        const int x = (i % 8 - 4) * 96 + 48, y = (i / 8 - 2) * 96;
        text += "mesh start=0 end=145 { anim {\n  MESH_TRANSFORM animated\n    key 0 smooth x=" + std::to_string(x) +
                " y=" + std::to_string(y) + "\n    key 145 smooth x=" + std::to_string(x) + " y=" + std::to_string(y) +
                " rot_y=720\n  MESH_TEXTURES base_texture=0 second_texture=-1\n"
                "} build { MESH_SPHERE around=48 pole_to_pole=32 radius=40\n  MESH_NORMALS smoothing=1 } }\n";
    }
    text +=
        "particles start=0 end=145 { anim {\n"
        "  PART_SHAPE count=300 speed=30 fade_rate=5 half_size=4 spread_x=64 spread_z=64 red=256 green=200 blue=100\n"
        "  PART_TEXTURE texture=0\n  PART_GRAVITY y=-10 scale=1 } }\n"
        "camera start=0 end=145 { anim {\n  CAM_VIEW eye_z=640\n  CAM_CLEAR clear=1 red=20 green=20 blue=40\n"
        "  CAM_GLOW spread=4 count=4 red=128 green=128 blue=128\n"
        "  CAM_RING_BLUR radius=6 copies=8 red=64 green=64 blue=64 } }\n"
        "clock start=0 end=200 { anim { CLOCK_CAMERA } }\n";
    return text;
}

double threadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void BM_frame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const scenetext::CompileResult compiled = scenetext::compileSceneText(midSizeScene());
    if (!compiled.ok) {
        state.SkipWithError(compiled.error.message.c_str());
        return;
    }
    const std::vector<std::byte> script = scenetext::writeSceneScript(compiled.document);
    std::string error;
    if (!openRenderContext(width, height, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    double cpu = 0.0;
    {
        SceneSession session({script, {}, {}});
        session.advance(0.0f);
        session.render();
        for (auto _ : state) {
            const double start = threadSeconds();
            session.advance(1.0f / 60.0f);
            renderFrame(*session.registry, *session.clock);
            cpu += threadSeconds() - start;
            glFinish();
        }
    }
    closeRenderContext();
    state.counters["engine_cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_frame)->Args({640, 480})->Args({1024, 768})->Iterations(600)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
