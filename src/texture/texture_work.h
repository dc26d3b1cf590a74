// TextureWork: the one working state every texture operation runs in, and the dispatcher.
//
// The layers are preallocated at the largest edge length so building allocates nothing per
// operation. The store slots and textureSeed carry over from one texture node to the next
// (build order matters); nothing else does.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "scene/operation.h"

namespace orvane {

inline constexpr std::int32_t MAX_TEXTURE_SIZE = 512;
inline constexpr std::int32_t MAX_TEXTURE_PIXELS = MAX_TEXTURE_SIZE * MAX_TEXTURE_SIZE;
inline constexpr int STORE_SLOT_COUNT = 16;
inline constexpr std::int32_t TEXTURE_SEED_START = 0x01DE2B57;

using TextureLayer = std::array<std::uint32_t, MAX_TEXTURE_PIXELS>;

struct TextureWork {
    std::int32_t workSize = 0;    // W, the edge length being worked on
    std::int32_t workPixels = 0;  // W * W
    std::int32_t workBytes = 0;   // W * W * 4
    float workInvSize = 0.0f;     // 1 / W
    std::uint8_t workLog2 = 0;    // log2 W for powers of two (1 for W = 1 and 2)
    bool smooth = false;          // OP_SMOOTH of the current operation
    std::uint8_t edgeMode = 0;    // EDGE_* of the current operation

    TextureLayer generatorLayer{};
    std::array<TextureLayer, STORE_SLOT_COUNT> storeSlots{};
    TextureLayer scratchImage{};
    std::array<std::uint8_t, MAX_TEXTURE_PIXELS> cloudTable{};
    std::array<float, 128> blurKernel{};
    std::array<std::int32_t, 128> blurWeights{};
    std::int32_t textureSeed = TEXTURE_SEED_START;
};

// The process's one working state (about 19 MiB, zero at start-up), part of the scene state
// (scene/scene_state.h): sceneState.reset() puts it back to its start with everything else.
TextureWork& textureWork();
// Back to the start-up state alone, for tests of texture operations; starting a scene is
// sceneState.reset().
void resetTextureWork();

void setWorkingSize(std::int32_t n);
// Runs one texture operation on `image` (workPixels words); call setWorkingSize first.
void applyTextureOp(std::span<std::uint32_t> image, const Operation& op);
// Combines workPixels words of `source` into `destination` with a BLEND_* mode (12-255: none).
void combineLayer(std::span<std::uint32_t> destination, std::span<const std::uint32_t> source, std::uint8_t mode);
// The next pseudo-random number, 0 to 32767/32678.
double textureRandom();

}  // namespace orvane
