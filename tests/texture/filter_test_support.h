// Shared by the filter and distortion tests: operations with parameters, deterministic random
// images, byte access to 0xAARRGGBB words, and a fixture that sets the working size and
// restores the working state's sizes and flags afterwards.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "scene/operation.h"
#include "sampling_test_support.h"
#include "texture/texture_work.h"

namespace orvane::filter_test {

using Image = std::vector<std::uint32_t>;
using Params = std::vector<std::pair<int, float>>;  // parameter index, value

inline Operation opWith(const Params& params) {
    Operation op;
    for (const auto& [index, value] : params) op.setParam(index, value);
    return op;
}

// Byte b of a word: 0 blue, 1 green, 2 red, 3 alpha.
inline std::uint32_t byteOf(std::uint32_t word, int b) { return (word >> (8 * b)) & 0xFFu; }
inline std::uint32_t word(std::uint32_t blue, std::uint32_t green, std::uint32_t red, std::uint32_t alpha) {
    return blue | (green << 8) | (red << 16) | (alpha << 24);
}

// A small xorshift generator, so the images are the same on every run.
struct TestRandom {
    std::uint32_t state;
    std::uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    std::int32_t below(std::int32_t n) { return static_cast<std::int32_t>(next() % static_cast<std::uint32_t>(n)); }
};

inline Image noiseImage(std::int32_t size, std::uint32_t seed) {
    TestRandom random{seed};
    Image image(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    for (std::uint32_t& p : image) p = random.next();
    return image;
}

inline Image filledImage(std::int32_t size, std::uint32_t value) {
    return Image(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), value);
}

inline std::uint32_t& pixelAt(Image& image, std::int32_t size, std::int32_t x, std::int32_t y) {
    return image[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)];
}
inline std::uint32_t pixelAt(const Image& image, std::int32_t size, std::int32_t x, std::int32_t y) {
    return image[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)];
}

// The operations share the process's working state; each test leaves its sizes and flags as
// it found them.
class WorkingStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        const TextureWork& work = textureWork();
        savedSize_ = work.workSize;
        savedSmooth_ = work.smooth;
        savedEdgeMode_ = work.edgeMode;
    }
    void TearDown() override {
        TextureWork& work = textureWork();
        setWorkingSize(savedSize_);
        work.smooth = savedSmooth_;
        work.edgeMode = savedEdgeMode_;
    }

    // Sets the working size and the sampling flags of the current operation.
    static void useSize(std::int32_t size, bool smooth = false, std::uint8_t edgeMode = 0) {
        setWorkingSize(size);
        textureWork().smooth = smooth;
        textureWork().edgeMode = edgeMode;
    }

private:
    std::int32_t savedSize_ = 0;
    bool savedSmooth_ = false;
    std::uint8_t savedEdgeMode_ = 0;
};

}  // namespace orvane::filter_test
