/*
 * Adapts the SDL window behind the current OpenGL context for the player. It also turns SDL's
 * event queue into the player's quit flag and key presses, mapping key codes through keyOf.
 */
#include "platform/player_window.h"

#include <SDL.h>

namespace orvane::platform {
namespace {

PlayerKey keyOf(SDL_Keycode code) {
    switch (code) {
    case SDLK_ESCAPE: return PlayerKey::Escape;
    case SDLK_SPACE: return PlayerKey::Space;
    case SDLK_LEFT: return PlayerKey::Left;
    case SDLK_RIGHT: return PlayerKey::Right;
    case SDLK_HOME: return PlayerKey::Home;
    case SDLK_l: return PlayerKey::L;
    case SDLK_LEFTBRACKET: return PlayerKey::LeftBracket;
    case SDLK_RIGHTBRACKET: return PlayerKey::RightBracket;
    case SDLK_F1: return PlayerKey::F1;
    // A key the player does not act on becomes Other, so callers still see the press.
    default: return PlayerKey::Other;
    }
}

}  // namespace

void makePlayerWindow(const char* title, bool fullscreen) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    // Without a current GL window the call does nothing.
    if (window == nullptr) return;
    SDL_SetWindowTitle(window, title);
    SDL_SetWindowAlwaysOnTop(window, SDL_FALSE);
    SDL_SetWindowBordered(window, SDL_TRUE);
    SDL_SetWindowResizable(window, SDL_TRUE);
    if (fullscreen)
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    else
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void playerDrawableSize(int& width, int& height) {
    // Zeroed first, so the result is 0 x 0 when no window is current.
    width = height = 0;
    if (SDL_Window* window = SDL_GL_GetCurrentWindow()) SDL_GL_GetDrawableSize(window, &width, &height);
}

bool pollPlayerEvent(KeyPress& press, bool& pressed, bool& quit) {
    SDL_Event event;
    if (SDL_PollEvent(&event) == 0) return false;
    // pressed is cleared only when an event was taken. quit is only ever set here, so it stays
    // true until the caller clears it.
    pressed = false;
    switch (event.type) {
    case SDL_QUIT: quit = true; break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) quit = true;
        break;
    case SDL_KEYDOWN:
        press.key = keyOf(event.key.keysym.sym);
        // Either Shift key counts.
        press.shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
        pressed = true;
        break;
    default: break;
    }
    return true;
}

}  // namespace orvane::platform
