/*
 * Creates, clears and deletes the process's single set of rendering objects bound to the GL
 * context. Creation must run once the context is current, and deletion before the context goes,
 * since both steps issue GL work.
 */
#include "render/frame_resources.h"

#include <GL/gl.h>

namespace orvane {

FrameResources frameResources;

void createFrameResources(std::span<const std::byte> fontFile, int glyphHeight) {
    frameResources.captureTexture = std::make_unique<TextureNode>();
    frameResources.captureTexture->resize(CAPTURE_TEXTURE_SIZE);
    frameResources.captureTexture->upload();
    frameResources.overlayFont = std::make_unique<BitmapFont>();
    frameResources.overlayFont->create(fontFile, glyphHeight);
}

void clearCaptureImage() {
    TextureNode* capture = frameResources.captureTexture.get();
    if (capture == nullptr) return;
    // upload can change the texture bound on the active unit, so the previous binding is read
    // first and restored afterwards. A capture texture that was already bound stays bound.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    const bool wasCapture = static_cast<std::uint32_t>(bound) == capture->glTexture;
    capture->upload();  // its pixels are still the black ones it was made with
    glBindTexture(GL_TEXTURE_2D, wasCapture ? capture->glTexture : static_cast<GLuint>(bound));
}

void destroyFrameResources() {
    frameResources.overlayFont.reset();  // deletes its display lists
    frameResources.captureTexture.reset();
}

}  // namespace orvane
