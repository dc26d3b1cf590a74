// TextureNode's own behaviour apart from OpenGL (texture_upload.cpp): its image buffer, the
// copies to and from the shared scratch image, and applying one operation.
#include "texture/texture_node.h"

#include <algorithm>

#include "scene/float_convert.h"
#include "texture/texture_ops.h"
#include "texture/texture_work.h"

namespace orvane {

// Sizes that are not a power of two from 1 to 512 are ignored (the image stays as it is):
// the working layers hold at most 512 x 512 pixels and the operations wrap coordinates with
// masks that need a power of two. No stored scene asks for such a size.
void TextureNode::resize(std::int32_t n) {
    if (n == size || n < 1 || n > MAX_TEXTURE_SIZE || (n & (n - 1)) != 0) return;
    size = n;
    pixels.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0u);
}

void TextureNode::copyToScratch() { std::copy(pixels.begin(), pixels.end(), textureWork().scratchImage.begin()); }

void TextureNode::copyFromScratch() {
    const auto& scratch = textureWork().scratchImage;
    std::copy_n(scratch.begin(), pixels.size(), pixels.begin());
}

// TEX_RESIZE takes effect even when the operation is disabled; the dispatcher ignores it.
void TextureNode::applyOp(Operation& op) {
    constexpr OpParams RESIZE = opParams(TEXTURE_OPS, TEX_RESIZE);
    if (op.opType() == TEX_RESIZE) resize(truncToInt32(op.param(RESIZE["size"])));
    if (!op.enabled()) return;
    setWorkingSize(size);
    applyTextureOp(pixels, op);
}

void TextureNode::build() {
    buildContent();
    upload();
    draw();
}

void TextureNode::buildContent() {
    applyBuildOps();
    applyAnimOps();
}

void TextureNode::clear() { std::fill(pixels.begin(), pixels.end(), 0u); }

}  // namespace orvane
