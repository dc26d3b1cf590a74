/*
 * Places a moment on the tempo grid by rounding it to the nearest beat index and splitting that
 * index into a 1-based bar and beat.
 */
#include "orvane_tool/sync/beat_grid.h"

#include <cmath>
#include <string>

namespace orvane::tool {

BeatPlace nearestBeat(double seconds, const scenetext::Tempo& tempo) {
    const double beatSeconds = 60.0 / tempo.bpm;
    // Adding 0.5 before flooring rounds halves upward. For example, at 120 bpm with offset 0, 4.1
    // s gives floor(8.7), which is beat index 8.
    const double n = std::floor((seconds - tempo.offset) / beatSeconds + 0.5);  // beats after bar 1 beat 1
    // floor keeps beat within 1 to beatsPerBar even before bar 1. For example, n = -1 with 4 beats
    // per bar gives bar 0, beat 4.
    const double bar = std::floor(n / tempo.beatsPerBar);
    BeatPlace place;
    place.bar = static_cast<long>(bar) + 1;
    place.beat = static_cast<int>(n - bar * tempo.beatsPerBar) + 1;
    place.seconds = tempo.offset + n * beatSeconds;
    place.off = seconds - place.seconds;
    return place;
}

std::string beatName(const BeatPlace& place) { return std::to_string(place.bar) + ':' + std::to_string(place.beat); }

}  // namespace orvane::tool
