// PLACEHOLDER until the texture core lands: sizes and buffers only.
#include "texture/texture_node.h"

namespace orvane {

void TextureNode::resize(std::int32_t n) {
    if (n == size || n < 1 || n > 512 || (n & (n - 1)) != 0) return;
    size = n;
    pixels.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0u);
}

void TextureNode::copyToScratch() {}
void TextureNode::copyFromScratch() {}
void TextureNode::applyOp(Operation&) {}
void TextureNode::build() {
    applyBuildOps();
    applyAnimOps();
    upload();
    draw();
}
void TextureNode::clear() { std::fill(pixels.begin(), pixels.end(), 0u); }

}  // namespace orvane
