// The store-slot operations: TEX_STORE, TEX_STORE_CLEAR, TEX_RECALL and TEX_CLEAR.
//
// Sixteen slots of TextureWork keep images from one operation (and one texture node) to the
// next. A slot carries no size: a store overwrites its first workPixels words and a recall
// reads its first workPixels words, whatever edge length stored them; a slot never stored is
// all zero.
#include <algorithm>
#include <cstdint>

#include "scene/float_convert.h"
#include "texture/texture_ops.h"
#include "texture/texture_work.h"

namespace orvane {
namespace {

// Store, store-and-clear and recall name their slot alike.
constexpr int SLOT_PARAM = opParams(TEXTURE_OPS, TEX_STORE)["slot"];
static_assert(SLOT_PARAM == opParams(TEXTURE_OPS, TEX_STORE_CLEAR)["slot"] &&
              SLOT_PARAM == opParams(TEXTURE_OPS, TEX_RECALL)["slot"]);

// The slot named by the slot parameter (truncated toward zero), or none outside 0..15.
TextureLayer* storeSlot(const Operation& op) {
    const std::int32_t slot = truncToInt32(op.param(SLOT_PARAM));
    if (slot < 0 || slot >= STORE_SLOT_COUNT) return nullptr;
    return &textureWork().storeSlots[static_cast<std::size_t>(slot)];
}

// The image's first workPixels words.
TexturePixels workedPart(TexturePixels image) {
    const auto pixels = static_cast<std::size_t>(std::clamp(textureWork().workPixels, 0, MAX_TEXTURE_PIXELS));
    return image.first(std::min(pixels, image.size()));
}

}  // namespace

void storeImage(TexturePixels image, const Operation& op) {
    TextureLayer* slot = storeSlot(op);
    if (slot == nullptr) return;
    const TexturePixels part = workedPart(image);
    std::copy(part.begin(), part.end(), slot->begin());
}

void storeClearImage(TexturePixels image, const Operation& op) {
    TextureLayer* slot = storeSlot(op);
    if (slot == nullptr) return;
    const TexturePixels part = workedPart(image);
    std::copy(part.begin(), part.end(), slot->begin());
    std::fill(part.begin(), part.end(), 0u);
}

void recallImage(TexturePixels image, const Operation& op) {
    const TextureLayer* slot = storeSlot(op);
    if (slot == nullptr) return;
    const auto mode = static_cast<std::uint8_t>((op.word & COMBINE_MODE_MASK) >> COMBINE_MODE_SHIFT);
    combineLayer(image, *slot, mode);
}

void clearImage(TexturePixels image, const Operation&) {
    const TexturePixels part = workedPart(image);
    std::fill(part.begin(), part.end(), 0u);
}

}  // namespace orvane
