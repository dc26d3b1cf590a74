// The player's keys: what each key press asks the player to do. Pure; the event loop in
// play_command.cpp carries the commands out.
//
//   Space            pause / resume           Home     restart from 0
//   Left / Right     seek -1 s / +1 s         [ and ]  mark the loop's start / end
//   Shift+Left/Right seek -10 s / +10 s       L        loop the marked range on / off
//   F1               the overlay on / off     Escape   quit
#pragma once

#include "platform/player_window.h"

namespace orvane::tool {

enum class PlayerAction {
    None,
    Quit,
    TogglePause,
    Seek,
    Restart,
    MarkLoopStart,
    MarkLoopEnd,
    ToggleLoop,
    ToggleOverlay
};

struct PlayerCommand {
    PlayerAction action = PlayerAction::None;
    double seconds = 0.0;  // Seek: how far, negative backwards
};

inline constexpr double SEEK_STEP = 1.0;        // seconds
inline constexpr double SEEK_LONG_STEP = 10.0;  // seconds, with Shift

PlayerCommand commandForKey(platform::KeyPress press);

}  // namespace orvane::tool
