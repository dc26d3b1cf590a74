// Where the player's frame goes in its window: the frame scaled as large as it fits with its
// aspect kept, centred, and the rest of the window left as bars (black), at the top and bottom
// (letterbox) when the window is relatively taller than the frame, at the sides (pillarbox)
// when it is relatively wider. Pure arithmetic, in window pixels from the lower-left corner.
#pragma once

namespace orvane::tool {

struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenRect&) const = default;
};

// The frame's rectangle in the window. The scaled side is rounded to the nearest pixel and the
// spare pixels split with the odd one at the right or top. An empty frame or window gives an
// empty rectangle.
ScreenRect letterboxRect(int frameWidth, int frameHeight, int windowWidth, int windowHeight);

}  // namespace orvane::tool
