// The development player's window and keys, on SDL 2: the demo window (openDemoWindow) turned
// into an ordinary titled, resizable one, or a full-screen one at the desktop's size, and the
// key presses the player acts on. The player's logic stays outside: it sees only these names.
#pragma once

namespace orvane::platform {

// Retitles the window made by openDemoWindow and gives it a border and resize handles, not
// top-most; `fullscreen` makes it cover the desktop at the desktop's own mode (no mode switch).
void makePlayerWindow(const char* title, bool fullscreen);
// The window's drawable size in pixels (differs from its size on high-density displays).
void playerDrawableSize(int& width, int& height);

enum class PlayerKey { Other, Escape, Space, Left, Right, Home, L, LeftBracket, RightBracket, F1 };

struct KeyPress {
    PlayerKey key = PlayerKey::Other;
    bool shift = false;
};

// Handles at most one pending event; false when none was pending. A key press (auto-repeat
// included, so a held arrow keeps seeking) sets `press` and `pressed`; a close request or SIGINT
// sets `quit`.
bool pollPlayerEvent(KeyPress& press, bool& pressed, bool& quit);

}  // namespace orvane::platform
