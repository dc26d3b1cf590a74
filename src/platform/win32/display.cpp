// The demo's window, display mode, OpenGL context and input on Win32/WGL (display.h): a
// borderless top-most "static" window at 0,0, a display-mode switch with a windowed fallback,
// the message pump and the Escape state from GetAsyncKeyState.
#include "platform/display.h"

#include <windows.h>

#include <atomic>
#include <cstdio>

namespace orvane::platform {
namespace {

struct DisplayState {
    HWND window = nullptr;
    HDC dc = nullptr;
    HGLRC context = nullptr;
    bool fullscreen = false;
    bool escapeLatch = false;  // a close request or Escape seen in the message queue
};
DisplayState state;
std::atomic<bool> interrupted{false};  // Ctrl+C or Ctrl+Break on a console

BOOL WINAPI onConsoleControl(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    interrupted = true;
    return TRUE;
}

// Full screen at width x height and 32 bits per pixel, naming exactly those three fields.
bool switchMode(int width, int height) {
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    mode.dmPelsWidth = static_cast<DWORD>(width);
    mode.dmPelsHeight = static_cast<DWORD>(height);
    mode.dmBitsPerPel = 32;
    mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    return ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) == DISP_CHANGE_SUCCESSFUL;
}

std::string lastError(const char* what) {
    return std::string(what) + " failed (error " + std::to_string(GetLastError()) + ")";
}

}  // namespace

void preferOffscreenWithoutDisplay() {}

bool openDemoWindow(int width, int height, bool fullscreen, std::string& error) {
    SetConsoleCtrlHandler(onConsoleControl, TRUE);
    if (fullscreen && switchMode(width, height)) {
        state.fullscreen = true;
        ShowCursor(FALSE);
    }
    // The system's static-control class: the window needs no message handling of its own.
    state.window = CreateWindowExA(WS_EX_TOPMOST, "static", "", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                                   nullptr, GetModuleHandleA(nullptr), nullptr);
    if (state.window == nullptr) {
        error = lastError("CreateWindowExA");
        return false;
    }
    SetForegroundWindow(state.window);
    ShowWindow(state.window, SW_SHOW);
    SetFocus(state.window);
    return true;
}

bool fullscreenActive() { return state.fullscreen; }

bool createGlContext(std::string& error) {
    state.dc = GetDC(state.window);
    if (state.dc == nullptr) {
        error = lastError("GetDC");
        return false;
    }
    // Double-buffered RGBA, 32 colour bits, 32 depth bits (the driver gives the nearest it has),
    // no alpha, accumulation, stencil or auxiliary buffers.
    PIXELFORMATDESCRIPTOR format{};
    format.nSize = sizeof format;
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 32;
    format.cDepthBits = 32;
    format.iLayerType = PFD_MAIN_PLANE;
    const int chosen = ChoosePixelFormat(state.dc, &format);
    if (chosen == 0 || !SetPixelFormat(state.dc, chosen, &format)) {
        error = lastError("choosing the pixel format");
        return false;
    }
    state.context = wglCreateContext(state.dc);
    if (state.context == nullptr || !wglMakeCurrent(state.dc, state.context)) {
        error = lastError("creating the OpenGL context");
        return false;
    }
    // No frame limiter: frames follow each other as fast as they can.
    using SwapInterval = BOOL(WINAPI*)(int);
    if (auto swapInterval = reinterpret_cast<SwapInterval>(glProcAddress("wglSwapIntervalEXT"))) swapInterval(0);
    return true;
}

void* glProcAddress(const char* name) {
    // wglGetProcAddress knows extension functions only; OpenGL 1.1's own come from opengl32.
    if (PROC p = wglGetProcAddress(name)) return reinterpret_cast<void*>(p);
    if (HMODULE gl = GetModuleHandleA("opengl32.dll")) return reinterpret_cast<void*>(GetProcAddress(gl, name));
    return nullptr;
}

void swapBuffers() { SwapBuffers(state.dc); }

void destroyGlContext() {
    if (state.context != nullptr) {
        wglMakeCurrent(state.dc, state.context);
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(state.context);
        state.context = nullptr;
    }
    if (state.dc != nullptr) ReleaseDC(state.window, state.dc);
    state.dc = nullptr;
}

bool pollEvent() {
    MSG message;
    if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) return false;
    // The static class would destroy the window on a close request; the demo ends like Escape.
    if ((message.message == WM_SYSCOMMAND && (message.wParam & 0xFFF0) == SC_CLOSE) || message.message == WM_CLOSE ||
        message.message == WM_QUIT) {
        state.escapeLatch = true;
        return true;
    }
    if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) state.escapeLatch = true;
    TranslateMessage(&message);
    DispatchMessageA(&message);
    return true;
}

bool escapePressed() {
    const bool latched = state.escapeLatch || interrupted.exchange(false);
    state.escapeLatch = false;
    // Down now, or pressed since the previous query (the low bit), focused or not.
    return GetAsyncKeyState(VK_ESCAPE) != 0 || latched;
}

void restoreDisplayMode() {
    ChangeDisplaySettingsA(nullptr, 0);
    if (state.fullscreen) ShowCursor(TRUE);
    state.fullscreen = false;
}

void closeDemoWindow() {
    if (state.window != nullptr) DestroyWindow(state.window);
    state = DisplayState{};
}

void showMessageBox(const char* caption, const char* text) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    MessageBoxA(state.window, text, caption, MB_OK);
}

}  // namespace orvane::platform
