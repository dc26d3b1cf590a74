// orvane: the demo executable. Without arguments it shows the setup dialog and plays.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "platform/display.h"
#include "platform/embedded_resources.h"
#include "platform/resources.h"
#include "shell/demo.h"

namespace {

// Printed to stdout for --help, and to stderr after a bad argument or a --fullscreen without
// --size.
constexpr const char* USAGE =
    "usage: orvane [--size WxH] [--fullscreen]\n"
    "\n"
    "Plays the Orvane demo: a setup dialog, then the 145-second timeline until its end or Escape.\n"
    "\n"
    "  --size WxH     skip the dialog and run at 640x480, 800x600 or 1024x768\n"
    "  --fullscreen   with --size: switch the display to that mode\n"
    "\n"
    "Exit code 0 after the demo or a dismissed dialog, 1 when no window or OpenGL context\n"
    "can be made, 2 for bad arguments.\n";

// Only the three listed sizes are accepted, compared as exact strings, so "800x600 " or "0800x600"
// fail. On failure, `choice` is left untouched.
bool parseSize(const char* text, orvane::platform::SetupChoice& choice) {
    for (const auto& [w, h] : {std::pair{640, 480}, std::pair{800, 600}, std::pair{1024, 768}})
        if (std::to_string(w) + "x" + std::to_string(h) == text) {
            choice.width = w;
            choice.height = h;
            return true;
        }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    orvane::DemoOptions options;
    bool fullscreen = false;
    for (int i = 1; i < argc; ++i) {
        // The choice starts from any earlier --size, so a later --size replaces only width and
        // height.
        orvane::platform::SetupChoice choice = options.choice.value_or(orvane::platform::SetupChoice{});
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(USAGE, stdout);
            return 0;
        } else if (std::strcmp(argv[i], "--fullscreen") == 0) {
            fullscreen = true;
        } else if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc && parseSize(argv[i + 1], choice)) {
            options.choice = choice;
            ++i;
        } else {
            std::fprintf(stderr, "orvane: bad argument '%s'\n\n%s", argv[i], USAGE);
            return 2;
        }
    }
    // Fullscreen is applied after the loop, so "--fullscreen --size 800x600" and the reverse order
    // both work.
    if (fullscreen) {
        if (!options.choice) {
            std::fprintf(stderr, "orvane: --fullscreen needs --size\n\n%s", USAGE);
            return 2;
        }
        options.choice->fullscreen = true;
    }
    // Registered before runDemo, because the demo looks its resources up by id.
    orvane::platform::registerResources(orvane::EMBEDDED_RESOURCES);
    // Only std::bad_alloc is caught here; any other exception leaves main uncaught.
    try {
        return orvane::runDemo(options);
    } catch (const std::bad_alloc&) {
        // One line instead of an abort, and the display as it was, like the other exit-1 paths.
        std::fputs("orvane: out of memory\n", stderr);
        orvane::platform::restoreDisplayMode();
        orvane::platform::closeDemoWindow();
        return 1;
    }
}
