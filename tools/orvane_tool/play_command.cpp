// orvane-tool play: the development player in a window. This file is the key and event loop
// around Player (player.h), which holds all of the player's behaviour.
#include <GL/gl.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>

#include "orvane_tool/player.h"
#include "orvane_tool/player_keys.h"
#include "orvane_tool/scene_content.h"
#include "orvane_tool/tool_args.h"
#include "platform/display.h"
#include "platform/player_window.h"

namespace orvane::tool {
namespace {

// Carries out one key's command; false for Quit.
bool runCommand(Player& player, PlayerCommand command) {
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
    platform::KeyPress press;
    bool pressed = false, quit = false;
    while (platform::pollPlayerEvent(press, pressed, quit))
        if (pressed && !runCommand(player, commandForKey(press))) quit = true;
    return !quit;
}

void playLoop(Player& player, std::ostream& err) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    std::string shownError;
    while (handleEvents(player)) {
        if (player.error() != shownError) {  // a load error also goes to the terminal, once
            shownError = player.error();
            if (!shownError.empty()) err << shownError << '\n';
        }
        const Clock::time_point now = Clock::now();
        player.tick(std::chrono::duration<double>(now - last).count());
        last = now;
        int width = 0, height = 0;
        platform::playerDrawableSize(width, height);
        player.render(width, height);
        glFinish();  // the offscreen driver's swap does not wait, and the frame time should count drawing
        platform::swapBuffers();
        // Paused, nothing moves: no need to draw as fast as possible.
        if (player.paused()) std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
}

}  // namespace

int runPlay(Args args, std::ostream& out, std::ostream& err) {
    const ToolCommand& command = commandNamed("play");
    static constexpr std::string_view longNames[] = {"pack", "music", "size"};
    static constexpr std::string_view flagNames[] = {"fullscreen"};
    const auto parsed = parseArgs(args, command, "", 0, 1, err, longNames, flagNames);
    if (!parsed) return 2;
    if (parsed->help) {
        out << command.usage;
        return 0;
    }
    int width = 1024, height = 768;
    if (const std::string* v = parsed->option("size"); v != nullptr && !parseSize(*v, width, height))
        return usageError(command, "--size takes WIDTHxHEIGHT, e.g. 1024x768", err);
    PlayerOptions options;
    options.audio = true;
    if (parsed->positional.empty()) {
        if (parsed->option("pack") != nullptr || parsed->option("music") != nullptr)
            return usageError(command, "--pack and --music go with a SCENE", err);
        if (embeddedContent().script.empty())
            return usageError(command, "this orvane-tool has no demo linked in: give SCENE", err);
    } else {
        options.scenePath = parsed->positional[0];
        if (const std::string* v = parsed->option("pack")) options.packPath = *v;
        if (const std::string* v = parsed->option("music")) options.musicPath = *v;
    }

    std::string error;
    if (!openRenderContext(width, height, error)) {
        err << "orvane-tool play: " << error << '\n';
        return 1;
    }
    platform::makePlayerWindow("orvane-tool play", parsed->flag("fullscreen"));
    {
        Player player(options);
        playLoop(player, err);
    }
    closeRenderContext();
    return 0;
}

}  // namespace orvane::tool
