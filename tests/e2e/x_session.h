// A private X server (Xvfb) for end-to-end tests, with what a person does and sees there:
// programs started on it, windows found, keys typed (XTest), window-close requests sent, and
// pixels read from the screen.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace orvane::e2e {

struct WindowInfo {
    Window id = 0;
    int x = 0, y = 0;  // on the root window
    int width = 0, height = 0;
    std::string name;
};

class XSession {
public:
    XSession();  // starts Xvfb with a 1280 x 1024 x 24 screen; check ok()
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    bool ok() const { return display_ != nullptr; }
    std::string displayName() const { return ":" + std::to_string(number_); }

    // Starts `program` with `args` on this display; the environment adds `extraEnv` (NAME=VALUE).
    pid_t start(const std::string& program, const std::vector<std::string>& args,
                const std::vector<std::string>& extraEnv = {});
    // The exit code once the process ends within `timeout`, or none (then it is killed).
    std::optional<int> waitExit(pid_t pid, std::chrono::milliseconds timeout);

    // The first viewable top-level window matching, polled until `timeout`.
    std::optional<WindowInfo> waitWindow(const std::string& name, std::chrono::milliseconds timeout);
    std::optional<WindowInfo> waitWindowOfSize(int width, int height, std::chrono::milliseconds timeout);
    std::vector<WindowInfo> viewableWindows();

    void focus(Window window);
    void key(const char* keysym);  // press and release
    void requestClose(Window window);  // WM_DELETE_WINDOW, as a window manager sends it

    std::array<int, 3> pixel(int x, int y);  // red, green, blue on the screen

private:
    Display* display_ = nullptr;
    pid_t server_ = -1;
    int number_ = -1;
};

}  // namespace orvane::e2e
