// TextureNode: a square 32-bit image built by operations, then uploaded to OpenGL.
//
// Pixel words are 0xAARRGGBB: in memory blue, green, red, alpha. Pixel (x, y) is
// pixels[y * size + x]; row 0 is the bottom row (t = 0) of the OpenGL texture, and the
// upload passes the words as GL_BGRA. `size` is a power of two from 1 to MAX_TEXTURE_SIZE.
#pragma once

#include <cstdint>
#include <vector>

#include "scene/scene_node.h"

namespace orvane {

inline constexpr std::int32_t DEFAULT_TEXTURE_SIZE = 256;

class TextureNode : public SceneNode {
public:
    TextureNode() { resize(DEFAULT_TEXTURE_SIZE); }

    void copyToScratch() override;
    void copyFromScratch() override;
    void applyOp(Operation& op) override;
    // buildContent, then upload, then draw (which does nothing for textures).
    void build() override;
    // The build without OpenGL: build operations, then animated operations. The build pass and
    // the tools both build a texture's pixels through this.
    void buildContent();
    void clear() override;
    void upload() override;  // needs a current GL context
    void unload() override;

    // A new zero-filled n x n image when n differs from `size` (and is a power of two from 1
    // to 512; other sizes are ignored so every operation stays within the working layers).
    void resize(std::int32_t n);
    void bind() const;  // glBindTexture(GL_TEXTURE_2D, glTexture) on the active unit

    std::uint32_t glTexture = 0;  // 0: none
    std::int32_t size = -1;       // edge length in pixels
    std::vector<std::uint32_t> pixels;  // size * size words
};

// The capture texture's edge length, and the copy of the frame buffer's lower-left corner
// into it (level 0 replaced; the smaller levels, which nothing samples, are not made again).
inline constexpr std::int32_t CAPTURE_TEXTURE_SIZE = 128;
void captureFrame(const TextureNode& captureTexture);

}  // namespace orvane
