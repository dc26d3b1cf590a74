// A picture at a late time against one at an early time: what `render --time T` costs. Each
// iteration builds the mid-size scene (with glow and ring blur, a camera that clears), brings
// it to frame T x 60 and reads the picture back, by the scene session's fast-forward (which
// draws whole only the frames the picture reads) and, once, by drawing every frame.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_scene.h"
#include "shell/scene_session.h"

namespace {

using namespace orvane;

constexpr int W = 640, H = 480;

void renderAt(benchmark::State& state, bool everyFrame) {
    std::string error;
    const std::vector<std::byte> script = bench::compiledScene(bench::midSizeScene(), error);
    if (script.empty() || !openRenderContext(W, H, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(W) * H * 4);
    for (auto _ : state) {
        SceneSession session({script, {}, {}});
        if (everyFrame)
            session.drawEveryFrameTo(state.range(0), 1.0f / 60.0f);
        else
            session.advanceTo(state.range(0), 1.0f / 60.0f);
        glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    }
    closeRenderContext();
}

void BM_render_at_frame(benchmark::State& state) { renderAt(state, false); }
void BM_render_at_frame_drawing_every_frame(benchmark::State& state) { renderAt(state, true); }
// Frames 30 and 1590: 0.5 s and 26.5 s at 60 frames per second.
BENCHMARK(BM_render_at_frame)->Arg(30)->Arg(1590)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_render_at_frame_drawing_every_frame)
    ->Arg(1590)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
