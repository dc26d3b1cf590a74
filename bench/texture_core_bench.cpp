// Texture core costs at 256 and 512: a plain memcpy of the image as the bandwidth reference,
// every combine mode, store, store-and-clear, recall and clear (each one pass over the image),
// the dispatcher's own share (the generator layer cleared before an operation), and a whole
// texture chain through the node. Bytes processed are the image's bytes (W x W x 4) for every
// one of them, so their rates compare directly with memcpy's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "scene/ptr_list.h"
#include "texture/texture_node.h"
#include "texture/texture_ops.h"
#include "texture/texture_work.h"

namespace {

using namespace orvane;

std::vector<std::uint32_t> randomImage(std::int32_t n, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<std::uint32_t> image(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    for (std::uint32_t& word : image) word = random();
    return image;
}

Operation textureOp(std::uint8_t type, std::uint8_t mode, std::initializer_list<std::pair<int, float>> params) {
    Operation op;
    op.word = OP_ENABLED | static_cast<std::uint32_t>(mode) << COMBINE_MODE_SHIFT | type;
    for (const auto& [index, value] : params) op.setParam(index, value);
    return op;
}

void setImageBytes(benchmark::State& state, std::int32_t n) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * n * n * 4);
}

void BM_memcpy(benchmark::State& state) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    const std::vector<std::uint32_t> source = randomImage(n, 1);
    std::vector<std::uint32_t> destination(source.size());
    for (auto _ : state) {
        std::memcpy(destination.data(), source.data(), source.size() * sizeof(std::uint32_t));
        benchmark::ClobberMemory();
    }
    setImageBytes(state, n);
}
BENCHMARK(BM_memcpy)->Arg(256)->Arg(512);

// range(0): the combine mode, range(1): the edge length.
void BM_combineLayer(benchmark::State& state) {
    const auto mode = static_cast<std::uint8_t>(state.range(0));
    const auto n = static_cast<std::int32_t>(state.range(1));
    setWorkingSize(n);
    std::vector<std::uint32_t> image = randomImage(n, 2);
    // The source is the generator layer, as in the dispatcher.
    const std::vector<std::uint32_t> random = randomImage(n, 3);
    const TexturePixels layer(textureWork().generatorLayer.data(), random.size());
    std::copy(random.begin(), random.end(), layer.begin());
    for (auto _ : state) {
        combineLayer(image, layer, mode);
        benchmark::ClobberMemory();
    }
    setImageBytes(state, n);
}
BENCHMARK(BM_combineLayer)->ArgsProduct({benchmark::CreateDenseRange(0, BLEND_MODE_COUNT - 1, 1), {256, 512}});

// The store-slot operations' entry functions on an image of edge range(0), slot 1.
template <void (*run)(TexturePixels, const Operation&), std::uint8_t type>
void BM_storeOp(benchmark::State& state) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    setWorkingSize(n);
    std::vector<std::uint32_t> image = randomImage(n, 4);
    const Operation op = textureOp(type, BLEND_ADD, {{0, 1.0f}});
    for (auto _ : state) {
        run(image, op);
        benchmark::ClobberMemory();
    }
    setImageBytes(state, n);
}
BENCHMARK_TEMPLATE(BM_storeOp, storeImage, TEX_STORE)->Name("BM_store")->Arg(256)->Arg(512);
BENCHMARK_TEMPLATE(BM_storeOp, storeClearImage, TEX_STORE_CLEAR)->Name("BM_storeClear")->Arg(256)->Arg(512);
BENCHMARK_TEMPLATE(BM_storeOp, recallImage, TEX_RECALL)->Name("BM_recallAdd")->Arg(256)->Arg(512);
BENCHMARK_TEMPLATE(BM_storeOp, clearImage, TEX_CLEAR)->Name("BM_clear")->Arg(256)->Arg(512);

// TEX_CLEAR through the dispatcher: the operation plus clearing the generator layer.
void BM_dispatchClear(benchmark::State& state) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    setWorkingSize(n);
    std::vector<std::uint32_t> image = randomImage(n, 5);
    const Operation op = textureOp(TEX_CLEAR, 0, {});
    for (auto _ : state) {
        applyTextureOp(image, op);
        benchmark::ClobberMemory();
    }
    setImageBytes(state, n);
}
BENCHMARK(BM_dispatchClear)->Arg(256)->Arg(512);

// A chain of the kinds of operation a texture uses: generators with combine modes, filters,
// distortions, store and recall, on a node of edge range(0).
void BM_textureChain(benchmark::State& state) {
    const auto n = static_cast<std::int32_t>(state.range(0));
    TextureNode node;
    auto add = [&node](Operation op) { node.buildOps.append(std::make_unique<Operation>(std::move(op))); };
    add(textureOp(TEX_RESIZE, 0, {{0, static_cast<float>(n)}}));
    add(textureOp(TEX_FILL, BLEND_OR, {{0, 20}, {1, 24}, {2, 40}, {3, 255}}));
    add(textureOp(TEX_PLASMA, BLEND_ADD, {{1, 32}, {3, 2}, {4, 3}, {6, 160}, {7, 90}, {8, 40}}));
    add(textureOp(TEX_DISC, BLEND_AVG, {{0, 128}, {1, 128}, {3, 96}, {6, 255}, {7, 220}, {8, 180}}));
    add(textureOp(TEX_STORE, 0, {{0, 1}}));
    add(textureOp(TEX_BLUR, 0, {{0, 4}, {3, 16}}));
    add(textureOp(TEX_CONTRAST, 0, {{0, 128}, {3, 200}}));
    add(textureOp(TEX_ROTOZOOM, 0, {{0, 128}, {1, 128}, {3, 10}, {6, 20}}));
    add(textureOp(TEX_RECALL, BLEND_ADD, {{0, 1}}));
    add(textureOp(TEX_EMBOSS, 0, {}));
    add(textureOp(TEX_NORMALMAP, 0, {{0, 20}}));
    for (auto _ : state) {
        node.applyBuildOps();
        benchmark::DoNotOptimize(node.pixels.data());
    }
    setImageBytes(state, n);
}
BENCHMARK(BM_textureChain)->Arg(256)->Arg(512)->Unit(benchmark::kMillisecond);

}  // namespace
