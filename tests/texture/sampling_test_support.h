// The distortions' samplers one position at a time on the working state, for the sampler
// tests (the engine itself samples a row at a time through sampling::withSampler).
#pragma once

#include <cstdint>
#include <span>

#include "texture/texture_filter_math.h"
#include "texture/texture_sampling.h"
#include "texture/texture_work.h"

namespace orvane {

namespace sampling_test {

template <class Sampler>
std::uint32_t sampleWorkLayer(std::span<const std::uint32_t> layer, float x, float y, const Sampler& sample) {
    const TextureWork& work = textureWork();
    if (!filter::workFits(layer, work)) return 0;
    return sample(sampling::sampleGrid(layer.data(), work.workSize), x, y);
}

}  // namespace sampling_test

// Samples `layer` (at least workPixels words) at (x, y) with the working size and edge mode of
// the working state; 0 when the working state describes no valid layer.
inline std::uint32_t sampleNearest(std::span<const std::uint32_t> layer, float x, float y) {
    return sampling::withSampler(false, textureWork().edgeMode, [&](const auto& sample) {
        return sampling_test::sampleWorkLayer(layer, x, y, sample);
    });
}

// Samples `layer` bilinearly at (x, y), tiling; 0 when the working state describes no valid layer.
inline std::uint32_t sampleBilinear(std::span<const std::uint32_t> layer, float x, float y) {
    return sampling_test::sampleWorkLayer(layer, x, y, sampling::BilinearSampler{});
}

}  // namespace orvane
