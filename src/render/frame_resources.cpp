#include "render/frame_resources.h"

namespace orvane {

FrameResources frameResources;

void createFrameResources(std::span<const std::byte> fontFile, int glyphHeight) {
    frameResources.captureTexture = std::make_unique<TextureNode>();
    frameResources.captureTexture->resize(CAPTURE_TEXTURE_SIZE);
    frameResources.captureTexture->upload();
    frameResources.overlayFont = std::make_unique<BitmapFont>();
    frameResources.overlayFont->create(fontFile, glyphHeight);
}

void destroyFrameResources() {
    frameResources.overlayFont.reset();  // deletes its display lists
    frameResources.captureTexture.reset();
}

}  // namespace orvane
