// The demo: start-up, main loop and shutdown.
#pragma once

#include <optional>

#include "platform/setup_dialog.h"

namespace orvane {

struct DemoOptions {
    // Set: skip the setup dialog and run with this choice (tests, capture, scripted runs).
    std::optional<platform::SetupChoice> choice;
};

// Runs the demo and returns the process exit code: 0 for a normal end or a dismissed dialog,
// 1 when no window or rendering context can be made (one line on stderr says why).
int runDemo(const DemoOptions& options);

}  // namespace orvane
