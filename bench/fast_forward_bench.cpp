// A picture at a late time against one at an early time: what `render --time T` costs.
//
// BM_render_at_frame: each iteration builds the mid-size scene (with glow and ring blur, a
// camera that clears), brings it to frame T x 60 and reads the picture back, by the scene
// session's fast-forward (which draws whole only what the picture reads) and, once, by drawing
// every frame.
//
// BM_render_late_vs_early/SCENE: for every test scene (tests/scenes/*.txt) and the demo, what
// `render --time T` does at 640x480 and 60 fps (open the rendering context, build the scene,
// fast-forward to T, read the picture back, close) at T = 0.5 s and at every 2.5 s from 2.5 to
// 145 s; it prints each time's cost over the cost at 0.5 s and reports the worst, measured
// again twice (medians of three against the median of three early runs). The cost is the
// processor time of every thread of the process, which a shared machine disturbs far less than
// the wall time (reported beside it). Takes minutes:
//   build/bench/orvane_bench --benchmark_filter=BM_render_late_vs_early
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_scene.h"
#include "orvane_tool/scene/scene_content.h"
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

// ---- late against early, per scene ----

struct Cost {
    double wall = 0.0, cpu = 0.0;  // seconds; cpu: every thread of the process (the rasteriser's too)
};

double seconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// What `render --time T` spends in this process, from opening the context to closing it.
Cost renderCommandCost(const SceneContent& content, double t, std::string& error) {
    const double wall = seconds(CLOCK_MONOTONIC), cpu = seconds(CLOCK_PROCESS_CPUTIME_ID);
    if (!openRenderContext(W, H, error)) return {-1.0, -1.0};
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(W) * H * 4);
    {
        SceneSession session(content);
        session.advanceTo(std::lround(t * 60.0), 1.0f / 60.0f);
        glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    }
    closeRenderContext();
    return {seconds(CLOCK_MONOTONIC) - wall, seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu};
}

// The median of three runs, by processor time (which a busy machine disturbs far less).
Cost median3(const SceneContent& content, double t, std::string& error) {
    std::vector<Cost> runs;
    for (int i = 0; i < 3; ++i) runs.push_back(renderCommandCost(content, t, error));
    std::sort(runs.begin(), runs.end(), [](const Cost& a, const Cost& b) { return a.cpu < b.cpu; });
    return runs[1];
}

// `scene` is a test scene's text file, or "" for the demo the build made.
void BM_render_late_vs_early(benchmark::State& state, const std::string& scene) {
    tool::LoadedContent files;
    std::string errorPath, error;
    const bool loaded = scene.empty()
                            ? tool::loadSceneFiles(ORVANE_CONTENT_DIR "/scene.bin", ORVANE_CONTENT_DIR "/assets.pak",
                                                   "", files, errorPath, error)
                            : tool::loadSceneFiles(scene, "", "", files, errorPath, error);
    if (!loaded) {
        state.SkipWithError((errorPath + ": " + error).c_str());
        return;
    }
    const SceneContent content = files.view();
    for (auto _ : state) {
        const Cost early = median3(content, 0.5, error);
        Cost worst;
        double worstTime = 0.5;
        std::printf("%s: 0.5 s costs %.0f ms processor time (%.0f ms wall); T/ratio:",
                    scene.empty() ? "demo" : scene.c_str(), early.cpu * 1e3, early.wall * 1e3);
        for (int k = 1; k <= 58; ++k) {
            const double t = k * 2.5;
            const Cost cost = renderCommandCost(content, t, error);
            if (cost.cpu < 0.0) {
                state.SkipWithError(error.c_str());
                return;
            }
            std::printf(" %g/%.2f", t, cost.cpu / early.cpu);
            if (cost.cpu > worst.cpu) worst = cost, worstTime = t;
        }
        worst = median3(content, worstTime, error);
        std::printf("\n  worst at %g s: %.2f processor time (%.0f ms), %.2f wall (%.0f ms), medians of 3\n", worstTime,
                    worst.cpu / early.cpu, worst.cpu * 1e3, worst.wall / early.wall, worst.wall * 1e3);
        std::fflush(stdout);
        state.counters["early_cpu_ms"] = early.cpu * 1e3;
        state.counters["worst_T"] = worstTime;
        state.counters["ratio_cpu"] = worst.cpu / early.cpu;
        state.counters["ratio_wall"] = worst.wall / early.wall;
    }
}

[[maybe_unused]] const bool registered = [] {
    std::vector<std::string> scenes;
    for (const auto& entry : std::filesystem::directory_iterator(ORVANE_TEST_SCENE_SOURCE_DIR))
        if (entry.path().extension() == ".txt") scenes.push_back(entry.path().string());
    std::sort(scenes.begin(), scenes.end());
    scenes.push_back("");
    for (const std::string& scene : scenes) {
        const std::string name = scene.empty() ? "demo" : std::filesystem::path(scene).stem().string();
        benchmark::RegisterBenchmark(("BM_render_late_vs_early/" + name).c_str(), BM_render_late_vs_early, scene)
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kSecond);
    }
    return true;
}();

}  // namespace
