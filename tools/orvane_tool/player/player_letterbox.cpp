#include "orvane_tool/player/player_letterbox.h"

#include <cstdint>

namespace orvane::tool {

ScreenRect letterboxRect(int frameWidth, int frameHeight, int windowWidth, int windowHeight) {
    if (frameWidth <= 0 || frameHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) return {};
    // Compared as cross products in 64 bits, so no aspect ratio is rounded before the choice.
    const std::int64_t fw = frameWidth, fh = frameHeight, ww = windowWidth, wh = windowHeight;
    ScreenRect r;
    if (ww * fh <= wh * fw) {  // window taller than the frame: full width, bars top and bottom
        r.width = windowWidth;
        r.height = static_cast<int>((ww * fh * 2 + fw) / (fw * 2));
    } else {  // window wider: full height, bars left and right
        r.height = windowHeight;
        r.width = static_cast<int>((wh * fw * 2 + fh) / (fh * 2));
    }
    r.x = (windowWidth - r.width) / 2;
    r.y = (windowHeight - r.height) / 2;
    return r;
}

}  // namespace orvane::tool
