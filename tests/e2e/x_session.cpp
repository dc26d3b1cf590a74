/*
 * Runs a private Xvfb server and drives it through one Xlib connection. The constructor starts the
 * server, reads its display number from a pipe and opens the display. start launches programs
 * pointed at that display. The window, key, close and pixel methods all go through display_, so
 * they need ok() to be true. The waiting methods poll with sleeps until a deadline.
 */
#include "e2e/x_session.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "e2e/spawn.h"

namespace orvane::e2e {
namespace {

using Clock = std::chrono::steady_clock;

// Windows come and go between a look at the tree and a look at one of them (the demo closes its
// dialog, Wine maps and unmaps helper windows). Xlib's default handler would end the whole test
// process on the resulting BadWindow, leaving the program under test running and holding the
// test's output open; with this one the request just fails and the caller sees that.
int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

XSession::XSession() {
    // Installed before any Xlib call, and it applies to the whole process: a vanished window makes
    // requests return failure instead of ending the test.
    XSetErrorHandler(ignoreXErrors);
    int fds[2];
    if (pipe(fds) != 0) return;
    // Xvfb writes its display number and a newline to fds[1], a descriptor the child inherits
    // through spawnProgram.
    server_ = spawnProgram({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24", "-nolisten",
                            "tcp", "+extension", "XTEST", "+extension", "RANDR"},
                           currentEnvironment({}));
    // The parent closes its own write end so that the read below sees end of file if Xvfb dies
    // without writing, rather than blocking forever.
    close(fds[1]);
    std::string number;
    char c = 0;
    while (server_ > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    // With no number, display_ stays null and ok() is false; the destructor still terminates a
    // started server.
    if (number.empty()) return;
    number_ = std::stoi(number);
    display_ = XOpenDisplay(displayName().c_str());
}

XSession::~XSession() {
    // The connection is closed first, while the server it talks to is still running.
    if (display_ != nullptr) XCloseDisplay(display_);
    if (server_ > 0) {
        kill(server_, SIGTERM);
        // The server is reaped so it does not linger as a zombie.
        waitpid(server_, nullptr, 0);
    }
}

pid_t XSession::start(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& extraEnv) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = extraEnv;
    // Appended after extraEnv; currentEnvironment then drops the test's own DISPLAY in favour of
    // this one.
    env.push_back("DISPLAY=" + displayName());
    return spawnProgram(argv, currentEnvironment(env));
}

std::optional<int> XSession::waitExit(pid_t pid, std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    while (Clock::now() < end) {
        int status = 0;
        // A normal exit yields its code; a signal yields 128 plus its number, so SIGKILL (9) gives
        // 137.
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // On timeout the child is killed and reaped so it cannot outlive the test.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return std::nullopt;
}

std::vector<WindowInfo> XSession::viewableWindows() {
    std::vector<WindowInfo> found;
    Window root = DefaultRootWindow(display_), parent = 0, *children = nullptr;
    unsigned int count = 0;
    // Only the root's direct children are listed, so windows nested inside a top-level window are
    // never seen.
    if (XQueryTree(display_, root, &root, &parent, &children, &count) == 0) return found;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        // A window that vanished since XQueryTree fails here and is skipped.
        if (XGetWindowAttributes(display_, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
            continue;
        WindowInfo info{children[i], attributes.x, attributes.y, attributes.width, attributes.height, {}};
        char* name = nullptr;  // stays null when the window has gone meanwhile
        if (XFetchName(display_, children[i], &name) != 0 && name != nullptr) {
            info.name = name;
            XFree(name);
        }
        found.push_back(info);
    }
    if (children != nullptr) XFree(children);
    return found;
}

std::optional<WindowInfo> XSession::waitWindow(const std::string& name, std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    while (Clock::now() < end) {
        for (const WindowInfo& w : viewableWindows())
            if (w.name == name) return w;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

std::optional<WindowInfo> XSession::waitWindowOfSize(int width, int height, std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    while (Clock::now() < end) {
        for (const WindowInfo& w : viewableWindows())
            if (w.width == width && w.height == height) return w;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

void XSession::focus(Window window) {
    // XSync makes the server apply the focus before a following key() arrives.
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
}

void XSession::key(const char* keysym) {
    const KeyCode code = XKeysymToKeycode(display_, XStringToKeysym(keysym));
    XTestFakeKeyEvent(display_, code, True, 0);
    // The release is delayed 30 ms after the press. The sleep below gives the program time to
    // handle the key.
    XTestFakeKeyEvent(display_, code, False, 30);
    XSync(display_, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

void XSession::requestClose(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XSync(display_, False);
}

std::array<int, 3> XSession::pixel(int x, int y) {
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return {-1, -1, -1};
    const unsigned long p = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    // Reads red from bits 16-23, green from 8-15 and blue from 0-7, matching the 24-bit screen:
    // 0x336699 gives {51, 102, 153}. A failed XGetImage gives {-1, -1, -1} instead.
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
}

}  // namespace orvane::e2e
