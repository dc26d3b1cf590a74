// The rendering objects that live with the rendering context rather than with a scene: the
// 128 x 128 capture texture (the capture pass's copy of the frame, read by the glow, the ring
// blurs and meshes that show it), the overlay font, and the mesh pass's two draw lists (kept
// from frame to frame so the pass allocates only when the scene grows).
//
// Created once the context is up (initGraphics) and destroyed before it goes; each frame hands
// them to the passes in its FrameContext (render/frame_context.h).
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "render/bitmap_font.h"
#include "render/mesh_pass.h"
#include "texture/texture_node.h"

namespace orvane {

struct FrameResources {
    std::unique_ptr<TextureNode> captureTexture;  // CAPTURE_TEXTURE_SIZE square; none without a context
    std::unique_ptr<BitmapFont> overlayFont;      // none without a context
    MeshDrawLists meshLists;
};

// The one set of the process.
extern FrameResources frameResources;

// The names the tests and tools know them by.
inline std::unique_ptr<TextureNode>& captureTexture = frameResources.captureTexture;
inline std::unique_ptr<BitmapFont>& overlayFont = frameResources.overlayFont;

// With the context current: the capture texture (allocated and uploaded, black) and the overlay
// font from `fontFile` at `glyphHeight` pixels.
void createFrameResources(std::span<const std::byte> fontFile, int glyphHeight);
// Makes the capture image black again, as createFrameResources leaves it (a scene session starts
// from it, whatever an earlier one drew), and leaves the texture binding of the active unit as
// it was.
void clearCaptureImage();
// Deletes the font's display lists and the capture texture (context still current).
void destroyFrameResources();

}  // namespace orvane
