// Texture filter and distortion costs: each operation on a full image at 256 x 256 and
// 512 x 512, with parameters like the demo's own textures. Bytes processed are the image's
// workBytes per operation, so invert and tint compare directly with a 512 x 512 memcpy.
// The image is random noise, the worst case for the normal map (which reuses the colour of
// the previous pixel when the three heights repeat); it is restored before each run of the
// normal map outside the timing, since its output is nearly flat.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "texture/texture_ops.h"
#include "texture/texture_work.h"

namespace {

using namespace orvane;

using Filter = void (*)(TexturePixels, const Operation&);
using Params = std::vector<std::pair<int, float>>;  // parameter index, value

struct Sampler {
    bool smooth;
    std::uint8_t edgeMode;
};
constexpr Sampler NEAREST_WRAP{false, EDGE_WRAP};
constexpr Sampler BILINEAR{true, EDGE_WRAP};

std::vector<std::uint32_t> noise(std::size_t pixels) {
    std::vector<std::uint32_t> image(pixels);
    std::uint32_t state = 0x2545F491u;
    for (std::uint32_t& p : image) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        p = state;
    }
    return image;
}

void BM_textureFilter(benchmark::State& state, Filter run, const Params& params, Sampler sampler, bool restore) {
    Operation op;
    for (const auto& [index, value] : params) op.setParam(index, value);
    setWorkingSize(static_cast<std::int32_t>(state.range(0)));
    TextureWork& work = textureWork();
    work.smooth = sampler.smooth;
    work.edgeMode = sampler.edgeMode;
    const std::vector<std::uint32_t> source = noise(static_cast<std::size_t>(work.workPixels));
    std::vector<std::uint32_t> image = source;
    for (auto _ : state) {
        if (restore) {
            state.PauseTiming();
            image = source;
            state.ResumeTiming();
        }
        run(image, op);
        benchmark::DoNotOptimize(image.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * work.workBytes);
}

#define FILTER_BENCHMARK(name, run, params, sampler, restore) \
    BENCHMARK_CAPTURE(BM_textureFilter, name, run, Params params, sampler, restore)->Arg(256)->Arg(512)

FILTER_BENCHMARK(invert, filterInvert, {}, NEAREST_WRAP, false);
FILTER_BENCHMARK(tint, filterTint, ({{0, 20}, {1, -10}, {2, 5}}), NEAREST_WRAP, false);
FILTER_BENCHMARK(contrast, filterContrast, ({{0, 140}, {3, 200}}), NEAREST_WRAP, false);
FILTER_BENCHMARK(emboss, filterEmboss, {}, NEAREST_WRAP, false);
FILTER_BENCHMARK(glow, filterGlow, ({{0, 255}, {1, 200}, {2, 120}, {3, 100}}), NEAREST_WRAP, false);
FILTER_BENCHMARK(normalmap, filterNormalMap, ({{0, 40}}), NEAREST_WRAP, true);
FILTER_BENCHMARK(blur_r8, filterBlur, ({{0, 8}, {3, 16}}), NEAREST_WRAP, false);
FILTER_BENCHMARK(blur_r32, filterBlur, ({{0, 32}, {3, 16}}), NEAREST_WRAP, false);
FILTER_BENCHMARK(blur_r255, filterBlur, ({{0, 255}, {3, 16}}), NEAREST_WRAP, false);
FILTER_BENCHMARK(rotozoom_nearest, distortRotozoom, ({{0, 100}, {1, 140}, {3, 20}, {6, 40}}), NEAREST_WRAP, false);
FILTER_BENCHMARK(rotozoom_bilinear, distortRotozoom, ({{0, 100}, {1, 140}, {3, 20}, {6, 40}}), BILINEAR, false);
FILTER_BENCHMARK(twirl_nearest, distortTwirl, ({{0, 128}, {1, 128}, {3, 64}, {6, 128}}), NEAREST_WRAP, false);
FILTER_BENCHMARK(twirl_bilinear, distortTwirl, ({{0, 128}, {1, 128}, {3, 64}, {6, 128}}), BILINEAR, false);

}  // namespace
