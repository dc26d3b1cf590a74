// The player's offscreen frame: the scene renders at its own size (screenWidth x screenHeight)
// into a framebuffer object with a colour (RGBA8) and a depth (24-bit) renderbuffer, and each
// frame is then blitted, scaled with linear filtering, into the window's rectangle from
// letterboxRect, the bars cleared to black. So the scene sees the same size whatever the window
// does, and the window can be resized freely.
//
// Needs framebuffer objects and framebuffer blits (OpenGL 3.0, or GL_EXT_framebuffer_object and
// GL_EXT_framebuffer_blit); the entry points are fetched by name, the core ones first.
#pragma once

#include <string>

#include "orvane_tool/player/player_letterbox.h"

namespace orvane::tool {

class PlayerFramebuffer {
public:
    PlayerFramebuffer() = default;
    PlayerFramebuffer(const PlayerFramebuffer&) = delete;
    PlayerFramebuffer& operator=(const PlayerFramebuffer&) = delete;
    ~PlayerFramebuffer();

    // With the context current: false with the reason when the driver cannot make one.
    bool create(int width, int height, std::string& error);
    void bind() const;          // drawing and reading go to the frame
    void clearToBlack() const;  // binds the frame and clears it (colour and depth), state kept
    // Fills the window's framebuffer (bound afterwards): black bars, the frame scaled into `at`.
    // The GL state the scene's next frame relies on (clear colour, scissor, viewport) is kept.
    void presentInto(const ScreenRect& at, int windowWidth, int windowHeight) const;

    int width() const { return width_; }
    int height() const { return height_; }

private:
    unsigned framebuffer = 0, colour = 0, depth = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace orvane::tool
