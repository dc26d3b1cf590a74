// Capture's stages: 60 frames of the mid-size scene at 640 x 480 through `orvane-tool capture`
// run in-process, with no output (--check: render and read back only), to a directory of PNG
// frames, and to an MP4 through ffmpeg. Compare each with --check: the output's own cost is
// what is left once encoding overlaps rendering.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench_scene.h"
#include "orvane_tool/commands/tool_commands.h"

namespace {

namespace fs = std::filesystem;
using namespace orvane;

void capture(benchmark::State& state, const std::string& output) {
    std::string error;
    const std::vector<std::byte> script = bench::compiledScene(bench::midSizeScene(), error);
    if (script.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    const fs::path dir = fs::temp_directory_path() / ("orvane-capture-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string scene = (dir / "scene.bin").string();
    std::ofstream(scene, std::ios::binary)
        .write(reinterpret_cast<const char*>(script.data()), static_cast<std::streamsize>(script.size()));
    const std::string out = output.empty() ? "" : (dir / output).string();
    std::vector<std::string_view> args{"capture", scene, "--fps", "60", "--to", "1", "--size", "640x480"};
    if (out.empty())
        args.push_back("--check");
    else
        args.insert(args.end(), {"-o", out});
    for (auto _ : state) {
        std::ostringstream sink, errors;
        if (tool::runTool(args, sink, errors) != 0) state.SkipWithError(errors.str().c_str());
    }
    fs::remove_all(dir);
}

void BM_capture_check(benchmark::State& state) { capture(state, ""); }
void BM_capture_png(benchmark::State& state) { capture(state, "frames/"); }
void BM_capture_mp4(benchmark::State& state) { capture(state, "video.mp4"); }
BENCHMARK(BM_capture_check)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_capture_png)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_capture_mp4)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
