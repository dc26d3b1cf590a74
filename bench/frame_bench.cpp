// Frame costs: a mid-size scene (40 lit, textured spheres of 3,072 triangles, one fountain of
// 300 particles, glow and a ring blur of 8 copies) drawn headless at the demo's sizes; and
// the same scene without glow and ring blur, where nothing reads the capture image, drawn as
// the tools draw it (capture pass for its state alone) and as every frame drew it before
// (capture pass whole), which shows what that pass costs.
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

#include "bench_scene.h"
#include "render/frame.h"
#include "shell/scene_session.h"

namespace {

using namespace orvane;

double threadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// One main-loop turn per iteration; with `deps`, the frame skips what nothing reads.
void runFrames(benchmark::State& state, bool captureConsumer, bool useDeps) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    std::string error;
    const std::vector<std::byte> script = bench::compiledScene(bench::midSizeScene(captureConsumer), error);
    if (script.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    if (!openRenderContext(width, height, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    double cpu = 0.0;
    {
        SceneSession session({script, {}, {}});
        session.advance(0.0f);
        session.render();
        const float dt = 1.0f / 60.0f;
        for (auto _ : state) {
            const double start = threadSeconds();
            session.advance(dt);
            renderFrame(*session.registry, *session.clock,
                        {PictureArea::whole, !useDeps || captureMeshMayBeLiveFrom(session.deps, session.clock->time + dt)});
            cpu += threadSeconds() - start;
            glFinish();
        }
    }
    closeRenderContext();
    state.counters["engine_cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
}

void BM_frame(benchmark::State& state) { runFrames(state, true, true); }
void BM_frame_no_capture_reader(benchmark::State& state) { runFrames(state, false, true); }
void BM_frame_no_capture_reader_capture_always(benchmark::State& state) { runFrames(state, false, false); }
BENCHMARK(BM_frame)->Args({640, 480})->Args({1024, 768})->Iterations(600)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_frame_no_capture_reader)
    ->Args({640, 480})
    ->Args({1024, 768})
    ->Iterations(300)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_frame_no_capture_reader_capture_always)
    ->Args({640, 480})
    ->Args({1024, 768})
    ->Iterations(300)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
