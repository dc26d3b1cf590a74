// What one frame's passes draw with besides the scene: built by renderFrame at the start of
// every frame and handed to each pass that needs it, so no pass reads a global for it.
#pragma once

#include "camera/camera_node.h"
#include "render/bitmap_font.h"
#include "render/mesh_pass.h"
#include "texture/texture_node.h"

namespace orvane {

struct FrameContext {
    int screenWidth = 0;  // the window, pixels; every screen-space effect spans it
    int screenHeight = 0;
    const CameraNode* currentCamera = nullptr;  // the camera of the frame being drawn, or none
    TextureNode* captureTexture = nullptr;      // the frame resources' capture texture, or none
    const BitmapFont* overlayFont = nullptr;    // the frame resources' overlay font, or none
    MeshDrawLists* meshLists = nullptr;         // the mesh pass's work lists (kept between frames)
};

}  // namespace orvane
