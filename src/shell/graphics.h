// The rendering context: extensions, entry points, initial state, and the frame resources
// that live with it (render/frame_resources.h: the capture texture and the overlay font).
#pragma once

#include <memory>
#include <string_view>

#include <string>

#include "gl/gl_context.h"
#include "render/frame_resources.h"

namespace orvane {

// With the window open: creates the context, checks the four required extensions (false when
// one is missing, with the reason in `error`), fetches the entry points, sets the initial state
// and creates the frame resources (captureTexture and overlayFont).
bool initGraphics(std::string& error);
void shutdownGraphics();

// The extension checks and entry-point fetching of initGraphics, for the context's extension
// string `extensions`: false (with the reason) when a required extension is missing; sets
// glslAvailable.
bool initExtensions(const char* extensions, std::string& error);

}  // namespace orvane
