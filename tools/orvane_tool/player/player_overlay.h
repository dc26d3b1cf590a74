// The player's text overlay: lines of text at the window's top left over a dark translucent
// panel, in window pixels, drawn after the frame is in the window. Its own small bitmap font
// (the overlay face at OVERLAY_GLYPH_HEIGHT), independent of the scene's overlay font, whose
// size follows the frame's width.
#pragma once

#include <span>
#include <string>

#include "render/bitmap_font.h"

namespace orvane::tool {

inline constexpr int OVERLAY_GLYPH_HEIGHT = 16;  // pixels
inline constexpr int OVERLAY_LINE_HEIGHT = 20;   // pixels
inline constexpr int OVERLAY_MARGIN = 8;         // pixels, around the text

struct OverlayLine {
    std::string text;
    bool error = false;  // drawn in red
};

class PlayerOverlay {
public:
    void create();  // with the context current
    // The panel spans the window's width and the lines' height; all GL state is restored.
    void draw(std::span<const OverlayLine> lines, int windowWidth, int windowHeight) const;

private:
    BitmapFont font;
};

}  // namespace orvane::tool
