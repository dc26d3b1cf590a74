// Texture generator costs: each generator drawing one full layer at 256 x 256 and 512 x 512,
// with parameters like the demo's own textures. Bytes processed are the layer's workBytes per
// operation, so fill, rectangle and checker compare directly with a 512 x 512 memcpy.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "texture/texture_ops.h"
#include "texture/texture_work.h"

namespace {

using namespace orvane;

using Generator = void (*)(TexturePixels, const Operation&);
using Params = std::vector<std::pair<int, float>>;  // parameter index, value

// Sizes the shared working state with setWorkingSize before reading textureWork, so workPixels and
// workBytes match state.range(0); smooth lives on that shared state, so every benchmark sets it
// itself instead of inheriting the previous run's value.
void BM_generator(benchmark::State& state, Generator generate, const Params& params, bool smooth) {
    Operation op;
    for (const auto& [index, value] : params) op.setParam(index, value);
    const auto size = static_cast<std::int32_t>(state.range(0));
    setWorkingSize(size);
    TextureWork& work = textureWork();
    work.smooth = smooth;
    // A view of the first workPixels pixels of the shared generatorLayer; each iteration draws
    // into it in place, with no copy or reset between runs.
    const TexturePixels layer(work.generatorLayer.data(), static_cast<std::size_t>(work.workPixels));
    for (auto _ : state) {
        generate(layer, op);
        // DoNotOptimize on the pointer and ClobberMemory together keep the compiler from dropping
        // the writes to the layer as unused.
        benchmark::DoNotOptimize(layer.data());
        benchmark::ClobberMemory();
    }
    // Counts the whole layer's workBytes per call, whatever the generator touches, so rates
    // compare across generators and sizes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * work.workBytes);
}

BENCHMARK_CAPTURE(BM_generator, fill, generateFill, Params{{0, 255}, {1, 128}, {2, 64}, {3, 255}}, false)
    ->Arg(256)
    ->Arg(512);
BENCHMARK_CAPTURE(BM_generator, rect, generateRect, Params{{3, 255}, {4, 255}, {6, 200}, {7, 100}, {8, 50}}, false)
    ->Arg(256)
    ->Arg(512);
// The only generator here that runs with work.smooth on.
BENCHMARK_CAPTURE(BM_generator, disc, generateDisc, Params{{0, 128}, {1, 128}, {3, 128}, {6, 200}, {7, 100}, {8, 50}},
                  true)
    ->Arg(256)
    ->Arg(512);
BENCHMARK_CAPTURE(BM_generator, checker, generateChecker, Params{{0, 32}, {1, 32}}, false)->Arg(256)->Arg(512);
// The same generator with parameters 0 and 1 at 1 instead of 32, to show what those values do to
// its cost.
BENCHMARK_CAPTURE(BM_generator, checker_1px, generateChecker, Params{{0, 1}, {1, 1}}, false)->Arg(256)->Arg(512);
BENCHMARK_CAPTURE(BM_generator, plasma, generatePlasma,
                  Params{{0, 13}, {1, 7}, {3, 64}, {4, 96}, {6, 255}, {7, 180}, {8, 90}}, false)
    ->Arg(256)
    ->Arg(512);
BENCHMARK_CAPTURE(BM_generator, noise, generateNoise, Params{{0, 1234}, {3, 255}, {4, 255}, {5, 255}}, false)
    ->Arg(256)
    ->Arg(512);
BENCHMARK_CAPTURE(BM_generator, dots, generateDots, Params{{0, 500}, {3, 77}, {6, 255}, {7, 255}, {8, 255}}, false)
    ->Arg(256)
    ->Arg(512);
BENCHMARK_CAPTURE(BM_generator, clouds, generateClouds, Params{{0, 64}}, false)->Arg(256)->Arg(512);
// Clouds again with parameter 0 at 16 instead of 64, measured separately to show that value's
// cost.
BENCHMARK_CAPTURE(BM_generator, clouds_zoomed, generateClouds, Params{{0, 16}}, false)->Arg(256)->Arg(512);

}  // namespace
