// The setup dialog: resolution and full screen, Run or Exit.
#pragma once

#include <optional>

namespace orvane::platform {

struct SetupChoice {
    int width = 640;
    int height = 480;
    bool fullscreen = false;
};

// Shows the modal dialog "Orvane demo": the "Resolution" group with "640 x 480" (checked at
// start), "800 x 600" and "1024 x 768", "Run" (the default; Enter runs whatever has the
// focus), "Exit" and "Fullscreen". Escape does nothing; closing the dialog is Exit.
struct SetupOutcome {
    bool shown = false;                 // false: no display to show the dialog on
    std::optional<SetupChoice> choice;  // set for Run, none for Exit
};
SetupOutcome runSetupDialog();

}  // namespace orvane::platform
