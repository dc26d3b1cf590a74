// The demo's window, display mode, OpenGL context and input, on SDL 2.
//
// One borderless, top-most window at 0,0; optionally full screen with a display-mode switch
// (the cursor is hidden only when the switch succeeded); a double-buffered RGBA context with
// a 32-bit depth buffer where the system has one, else 24; extension entry points fetched by
// name. Headless, the same code runs under SDL's offscreen video driver.
#pragma once

#include <string>

namespace orvane::platform {

// Opens the window (and switches the mode when `fullscreen`); false with `error` set when no
// window can be made.
bool openDemoWindow(int width, int height, bool fullscreen, std::string& error);
bool fullscreenActive();  // the display-mode switch took effect

// Creates the OpenGL context on the window and makes it current.
bool createGlContext(std::string& error);
void* glProcAddress(const char* name);  // an entry point by name, null when unknown
void swapBuffers();
void destroyGlContext();

// Handles at most one pending window-system event; false when none was pending. Escape, a
// close request for the window and SIGINT all set the Escape latch.
bool pollEvent();
// Whether Escape is down now or was pressed since the previous call (and clears the latch).
// On X11 "down now" is read from the keyboard itself, focused or not.
bool escapePressed();

// For tools: when no window system is reachable (Linux: no DISPLAY or WAYLAND_DISPLAY), windows
// are made offscreen (SDL's offscreen driver, unless SDL_VIDEODRIVER says otherwise). Windows always
// has a desktop, so there it does nothing. Call before openDemoWindow.
void preferOffscreenWithoutDisplay();

// Leaves full screen (restoring the desktop's mode) and shows the cursor; then closes.
void restoreDisplayMode();
void closeDemoWindow();

// A modal message box with the caption and text, also written to stderr. Headless, only the
// stderr copy appears.
void showMessageBox(const char* caption, const char* text);

}  // namespace orvane::platform
