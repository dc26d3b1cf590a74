// The music's seek arithmetic, shared by both music players (music_player.h).
#include <cmath>

#include "platform/music_player.h"

namespace orvane {

std::size_t musicByteOffset(double seconds, int frequency, int frameBytes, std::size_t length) {
    if (!(seconds > 0.0) || frequency <= 0 || frameBytes <= 0) return 0;
    const std::size_t frames = length / static_cast<std::size_t>(frameBytes);
    const double frame = std::floor(seconds * frequency);
    const std::size_t at = frame >= static_cast<double>(frames) ? frames : static_cast<std::size_t>(frame);
    return at * static_cast<std::size_t>(frameBytes);
}

}  // namespace orvane
