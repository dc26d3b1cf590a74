/*
 * Turns one key press into a PlayerCommand. Shift changes only the seek distance, so Shift+Left
 * gives Seek with -10 s, while Shift with any other key gives that key's usual command.
 */
#include "orvane_tool/player/player_keys.h"

namespace orvane::tool {

PlayerCommand commandForKey(platform::KeyPress press) {
    using platform::PlayerKey;
    const double step = press.shift ? SEEK_LONG_STEP : SEEK_STEP;
    switch (press.key) {
    case PlayerKey::Escape: return {PlayerAction::Quit};
    case PlayerKey::Space: return {PlayerAction::TogglePause};
    case PlayerKey::Left: return {PlayerAction::Seek, -step};
    case PlayerKey::Right: return {PlayerAction::Seek, step};
    case PlayerKey::Home: return {PlayerAction::Restart};
    case PlayerKey::L: return {PlayerAction::ToggleLoop};
    case PlayerKey::LeftBracket: return {PlayerAction::MarkLoopStart};
    case PlayerKey::RightBracket: return {PlayerAction::MarkLoopEnd};
    case PlayerKey::F1: return {PlayerAction::ToggleOverlay};
    case PlayerKey::Other: break;
    }
    // Other gives the default command, action None, which runCommand ignores.
    return {};
}

}  // namespace orvane::tool
