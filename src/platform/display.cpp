/*
 * Wraps SDL 2 video for the demo around one file-wide DisplayState that every function reads and
 * writes. The calls need this order: openDemoWindow, then createGlContext, then pollEvent,
 * escapePressed and swapBuffers each frame, then destroyGlContext, restoreDisplayMode and
 * closeDemoWindow. Escape is detected two ways: pollEvent sets a latch from SDL events, and on X11
 * escapePressed also reads the keyboard directly.
 */
#include "platform/display.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>

namespace orvane::platform {
namespace {

struct DisplayState {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool fullscreen = false;
    // pollEvent sets this latch and each escapePressed clears it.
    bool escapeLatch = false;
    Display* x11 = nullptr;  // set when the window lives on an X server
    // A value of 0 means unknown and turns off the direct keyboard read.
    KeyCode escapeKey = 0;
};
DisplayState state;

// Sets no alpha or stencil buffer and a compatibility profile; these attributes apply to the next
// window created.
void setGlAttributes(int depthBits) {
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
}

// The desktop mode exactly width x height, if the display offers it.
bool switchMode(int width, int height) {
    // A refresh rate of 0 accepts any rate. The closest mode must match the size exactly, and a
    // negative display index falls back to display 0.
    SDL_DisplayMode wanted{SDL_PIXELFORMAT_RGB888, width, height, 0, nullptr};
    SDL_DisplayMode closest{};
    const int display = SDL_GetWindowDisplayIndex(state.window);
    if (SDL_GetClosestDisplayMode(display < 0 ? 0 : display, &wanted, &closest) == nullptr) return false;
    if (closest.w != width || closest.h != height) return false;
    if (SDL_SetWindowDisplayMode(state.window, &closest) != 0) return false;
    return SDL_SetWindowFullscreen(state.window, SDL_WINDOW_FULLSCREEN) == 0;
}

void findX11() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(state.window, &info) && info.subsystem == SDL_SYSWM_X11) {
        state.x11 = info.info.x11.display;
        state.escapeKey = XKeysymToKeycode(state.x11, XK_Escape);
    }
}

}  // namespace

void preferOffscreenWithoutDisplay() {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
}

bool openDemoWindow(int width, int height, bool fullscreen, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SHOWN;
    // The depth size picks the window's visual, so it is asked for before the window exists.
    for (const int depthBits : {32, 24}) {
        setGlAttributes(depthBits);
        // Tries a 32-bit depth buffer first and keeps the first window that opens.
        state.window = SDL_CreateWindow("", 0, 0, width, height, flags);
        if (state.window != nullptr) break;
    }
    if (state.window == nullptr) {
        error = SDL_GetError();
        return false;
    }
    findX11();
    // Full screen only counts once the exact mode is set; otherwise the window is just placed at
    // the top left.
    if (fullscreen && switchMode(width, height)) {
        state.fullscreen = true;
        SDL_ShowCursor(SDL_DISABLE);
    } else if (fullscreen) {
        SDL_SetWindowPosition(state.window, 0, 0);  // windowed at the chosen size, top left
    }
    SDL_RaiseWindow(state.window);
    return true;
}

bool fullscreenActive() { return state.fullscreen; }

bool createGlContext(std::string& error) {
    state.context = SDL_GL_CreateContext(state.window);
    if (state.context == nullptr || SDL_GL_MakeCurrent(state.window, state.context) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_GL_SetSwapInterval(0);  // no frame limiter: frames follow each other as fast as they can
    return true;
}

void* glProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }
void swapBuffers() { SDL_GL_SwapWindow(state.window); }

void destroyGlContext() {
    if (state.context != nullptr) SDL_GL_DeleteContext(state.context);
    state.context = nullptr;
}

bool pollEvent() {
    SDL_Event event;
    // Handles one event per call, so callers loop until it returns false to drain the queue.
    if (SDL_PollEvent(&event) == 0) return false;
    switch (event.type) {
    case SDL_QUIT: state.escapeLatch = true; break;  // SIGINT and the last window closing
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) state.escapeLatch = true;
        break;
    case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_ESCAPE) state.escapeLatch = true;
        break;
    default: break;
    }
    return true;
}

bool escapePressed() {
    bool down = state.escapeLatch;
    state.escapeLatch = false;
    // XQueryKeymap fills 32 bytes with one bit per keycode; for example, keycode 9 is byte 1, bit
    // 1.
    if (state.x11 != nullptr && state.escapeKey != 0) {
        char keys[32];
        XQueryKeymap(state.x11, keys);
        down = down || (keys[state.escapeKey / 8] & (1 << (state.escapeKey % 8))) != 0;
    }
    return down;
}

void restoreDisplayMode() {
    if (state.window != nullptr && state.fullscreen) SDL_SetWindowFullscreen(state.window, 0);
    state.fullscreen = false;
    // The cursor is shown even when no mode switch took place.
    SDL_ShowCursor(SDL_ENABLE);
}

void closeDemoWindow() {
    if (state.window != nullptr) SDL_DestroyWindow(state.window);
    // Resetting the whole state also clears the context handle, the X11 pointer and the latch, so
    // a later open starts from defaults.
    state = DisplayState{};
}

void showMessageBox(const char* caption, const char* text) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    // The text goes to stderr first, so it is kept even when no box can be shown.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption, text, state.window);
}

}  // namespace orvane::platform
