// The rendering context: extensions, entry points, initial state, and the two rendering
// objects that live outside the scene (the capture texture and the overlay font).
#pragma once

#include <memory>
#include <string_view>

#include <string>

#include "gl/gl_context.h"
#include "render/bitmap_font.h"
#include "texture/texture_node.h"

namespace orvane {

extern std::unique_ptr<TextureNode> captureTexture;
extern std::unique_ptr<BitmapFont> overlayFont;

// With the window open: creates the context, checks the four required extensions (false when
// one is missing, with the reason in `error`), fetches the entry points, sets the initial state
// and creates captureTexture and overlayFont.
bool initGraphics(std::string& error);
void shutdownGraphics();

// The extension checks and entry-point fetching of initGraphics, for the context's extension
// string `extensions`: false (with the reason) when a required extension is missing; sets
// glslAvailable.
bool initExtensions(const char* extensions, std::string& error);

}  // namespace orvane
