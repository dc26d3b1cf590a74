// orvane-tool play: the development player in a window. This file is the key and event loop
// around Player (player.h), which holds all of the player's behaviour.
#include <GL/gl.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>

#include "orvane_tool/cli/tool_args.h"
#include "orvane_tool/player/player.h"
#include "orvane_tool/player/player_keys.h"
#include "orvane_tool/scene/scene_content.h"
#include "platform/display.h"
#include "platform/player_window.h"

namespace orvane::tool {
namespace {

constexpr std::string_view PLAY_USAGE =
    R"(usage: orvane-tool play [SCENE [--pack PACK.pak] [--music M.ogg]] [--size WxH] [--fullscreen]

Plays a scene with its music in a resizable window: SCENE is a binary scene script, or
scene text when its name ends in .txt; without it the demo linked into this tool plays.
The scene renders at WxH (default 1024x768) and is scaled into the window with its aspect
kept (black bars top and bottom or at the sides); --fullscreen covers the desktop.

keys:
  Space               pause / resume (the music too)
  Left / Right        seek 1 s back / forward; with Shift 10 s (within 0 to 145 s)
  Home                restart from 0
  [ / ]               mark the start / end of a loop at the current time
  L                   loop the marked range on / off
  F1                  overlay: time (and bar:beat with a tempo), camera, frame time, fps
  Escape              quit

Seeking sets the clock to the new time and updates every node there; particles carry on
from their current state. The music restarts at the new time.

When SCENE or PACK.pak changes on disk (checked twice a second) the scene is loaded and
built again at the current time. A scene that does not load keeps the previous one playing
(or a black frame) and shows the error on the overlay and on stderr; fix the file and it
reloads. The music is read once.
A scene over the runaway-count limits is refused; --no-limits builds it anyway.
)";

constexpr OptionRule PLAY_OPTIONS[] = {{"pack"}, {"music"}, {"size"}, {"fullscreen", false}};

// Carries out one key's command; false for Quit.
bool runCommand(Player& player, PlayerCommand command) {
    // Every action is handled; only Quit makes the caller stop.
    switch (command.action) {
    case PlayerAction::Quit: return false;
    case PlayerAction::TogglePause: player.togglePause(); break;
    case PlayerAction::Seek: player.seekBy(command.seconds); break;
    case PlayerAction::Restart: player.restart(); break;
    case PlayerAction::MarkLoopStart: player.markLoopStart(); break;
    case PlayerAction::MarkLoopEnd: player.markLoopEnd(); break;
    case PlayerAction::ToggleLoop: player.toggleLoop(); break;
    case PlayerAction::ToggleOverlay: player.toggleOverlay(); break;
    case PlayerAction::None: break;
    }
    return true;
}

// Handles every pending event; false when the player should quit.
bool handleEvents(Player& player) {
    // The loop drains every pending event each frame; a Quit key or the window's own quit sets
    // quit, and draining still finishes.
    platform::KeyPress press;
    bool pressed = false, quit = false;
    while (platform::pollPlayerEvent(press, pressed, quit))
        if (pressed && !runCommand(player, commandForKey(press))) quit = true;
    return !quit;
}

void playLoop(Player& player, std::ostream& err) {
    using Clock = std::chrono::steady_clock;
    // Taken before the first turn, so the first tick gets the time spent since then rather than
    // since some earlier start.
    Clock::time_point last = Clock::now();
    std::string shownError;
    while (handleEvents(player)) {
        // The error is printed only when it changes; clearing it resets shownError, so the same
        // error showing up again later is printed again.
        if (player.error() != shownError) {  // a load error also goes to the terminal, once
            shownError = player.error();
            if (!shownError.empty()) err << shownError << '\n';
        }
        const Clock::time_point now = Clock::now();
        // The tick is real elapsed seconds, e.g. 16 ms between turns gives 0.016, so playback
        // speed follows the wall clock and not the frame rate.
        player.tick(std::chrono::duration<double>(now - last).count());
        last = now;
        int width = 0, height = 0;
        // Queried each turn because the window can be resized or go fullscreen.
        platform::playerDrawableSize(width, height);
        player.render(width, height);
        glFinish();  // the offscreen driver's swap does not wait, and the frame time should count drawing
        platform::swapBuffers();
        // Paused, nothing moves: no need to draw as fast as possible.
        if (player.paused()) std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
}

int runPlay(const ToolCommand& command, const ParsedArgs& parsed, std::ostream& /*out*/, std::ostream& err) {
    // The render size defaults to 1024x768 and --size replaces it.
    int width = 1024, height = 768;
    if (const std::string* v = parsed.option("size"); v != nullptr && !parseSize(*v, width, height))
        return usageError(command, "--size takes WIDTHxHEIGHT, e.g. 1024x768", err);
    PlayerOptions options;
    options.audio = true;
    if (parsed.positional.empty()) {
        // --pack and --music only apply to a SCENE given on the command line.
        if (parsed.option("pack") != nullptr || parsed.option("music") != nullptr)
            return usageError(command, "--pack and --music go with a SCENE", err);
        // Without SCENE the demo linked into the tool plays; a tool with no demo linked in has
        // nothing to play.
        if (embeddedContent().script.empty())
            return usageError(command, "this orvane-tool has no demo linked in: give SCENE", err);
    } else {
        options.scenePath = parsed.positional[0];
        if (const std::string* v = parsed.option("pack")) options.packPath = *v;
        if (const std::string* v = parsed.option("music")) options.musicPath = *v;
    }

    std::string error;
    // The render context is opened at the scene's size before the window is made.
    if (!openRenderContext(width, height, error)) {
        err << "orvane-tool play: " << error << '\n';
        return 1;
    }
    platform::makePlayerWindow("orvane-tool play", parsed.flag("fullscreen"));
    {
        Player player(options);
        playLoop(player, err);
    }
    closeRenderContext();
    return 0;
}

}  // namespace

extern constinit const ToolCommand PLAY_COMMAND = {
    "play",
    "the development player: a scene in a window, seeking, loops, live reload",
    PLAY_USAGE,
    {PLAY_OPTIONS, 0, 1, true},
    runPlay};

}  // namespace orvane::tool
