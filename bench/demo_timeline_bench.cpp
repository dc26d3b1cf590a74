// The demo's own timeline, frame by frame, at 640x480: the wall time of every frame (clock step,
// frame, glFinish) from 0 to 145 s in steps of 1/30 s, summarised per section of the music:
// median, 95th percentile and the worst second (the highest mean frame time over any one-second
// window of frames). The build pass (every texture and mesh, as the session builds them) is timed
// too, in wall time and in this thread's CPU time.
//
// Run it with the mid-size frame benchmark so the shared machine's noise cancels in the ratios
// the demo is held to (median <= 1/4, p95 <= 1/3, worst second <= 1/2 of BM_frame 640x480):
//   build/bench/orvane_bench --benchmark_filter='BM_frame/640|BM_demo_timeline'
// Reads the content the build made (build/content/scene.bin and assets.pak).
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "render/frame.h"
#include "shell/scene_session.h"

namespace {

using namespace orvane;

struct Section {
    const char* name;
    double start, end;  // seconds
};
// The soundtrack's sections (content/music/orvane_theme.song).
constexpr std::array<Section, 9> kSections{{{"pickup", 0.0, 0.95},
                                            {"intro", 0.95, 16.15},
                                            {"build", 16.15, 27.55},
                                            {"main", 27.55, 57.95},
                                            {"drift", 57.95, 80.75},
                                            {"breakdown", 80.75, 88.35},
                                            {"rise", 88.35, 95.95},
                                            {"finale", 95.95, 126.35},
                                            {"outro", 126.35, 145.0}}};
constexpr int kFps = 30;

double now(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

std::vector<std::byte> readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> out(bytes.size());
    std::transform(bytes.begin(), bytes.end(), out.begin(), [](char c) { return std::byte(c); });
    return out;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5)];
}

// Highest mean over any kFps consecutive frames (one second of the timeline).
double worstSecond(const std::vector<double>& v) {
    if (v.size() < static_cast<std::size_t>(kFps)) return v.empty() ? 0.0 : percentile(v, 1.0);
    double sum = 0.0, worst = 0.0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        sum += v[i];
        if (i >= static_cast<std::size_t>(kFps)) sum -= v[i - kFps];
        if (i + 1 >= static_cast<std::size_t>(kFps)) worst = std::max(worst, sum / kFps);
    }
    return worst;
}

void BM_demo_timeline(benchmark::State& state) {
    const std::vector<std::byte> script = readFile(ORVANE_CONTENT_DIR "/scene.bin");
    const std::vector<std::byte> pack = readFile(ORVANE_CONTENT_DIR "/assets.pak");
    if (script.empty()) {
        state.SkipWithError("no " ORVANE_CONTENT_DIR "/scene.bin: build the orvane_content target");
        return;
    }
    std::string error;
    if (!openRenderContext(640, 480, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<double> all;
    std::vector<std::vector<double>> perSection(kSections.size());
    double buildWall = 0.0, buildCpu = 0.0;
    for (auto _ : state) {
        const double wall0 = now(CLOCK_MONOTONIC), cpu0 = now(CLOCK_THREAD_CPUTIME_ID);
        SceneSession session({script, pack, {}});
        glFinish();
        buildWall = now(CLOCK_MONOTONIC) - wall0;
        buildCpu = now(CLOCK_THREAD_CPUTIME_ID) - cpu0;
        all.clear();
        for (auto& s : perSection) s.clear();
        const int frames = 145 * kFps;
        for (int f = 1; f <= frames; ++f) {
            const double start = now(CLOCK_MONOTONIC);
            session.advance(1.0f / kFps);
            renderFrame(*session.registry, *session.clock);
            glFinish();
            const double ms = (now(CLOCK_MONOTONIC) - start) * 1e3;
            all.push_back(ms);
            const double t = static_cast<double>(f) / kFps;
            for (std::size_t s = 0; s < kSections.size(); ++s) {
                if (t > kSections[s].start && t <= kSections[s].end) perSection[s].push_back(ms);
            }
        }
    }
    closeRenderContext();
    std::printf("\n%-10s %7s %7s %7s %7s  (ms per frame at 640x480, wall time incl. glFinish)\n", "section",
                "frames", "p50", "p95", "worst1s");
    for (std::size_t s = 0; s < kSections.size(); ++s) {
        const auto& v = perSection[s];
        std::printf("%-10s %7zu %7.2f %7.2f %7.2f\n", kSections[s].name, v.size(), percentile(v, 0.5),
                    percentile(v, 0.95), worstSecond(v));
    }
    std::printf("%-10s %7zu %7.2f %7.2f %7.2f\n", "whole", all.size(), percentile(all, 0.5), percentile(all, 0.95),
                worstSecond(all));
    std::printf("build pass: %.0f ms wall, %.0f ms CPU of this thread\n\n", buildWall * 1e3, buildCpu * 1e3);
    state.counters["p50_ms"] = percentile(all, 0.5);
    state.counters["p95_ms"] = percentile(all, 0.95);
    state.counters["worst_second_ms"] = worstSecond(all);
    state.counters["build_ms"] = buildWall * 1e3;
}
BENCHMARK(BM_demo_timeline)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
