// The scene's tempo grid: where a moment lies against the beats the scene text declares
// (`tempo bpm= offset= beats_per_bar=`; scene_text/musical_time.h).
#pragma once

#include <string>

#include "scene_text/musical_time.h"

namespace orvane::tool {

struct BeatPlace {
    long bar = 0;        // counted from 1; bars before bar 1 are 0 and below
    int beat = 0;        // 1 to beats_per_bar
    double seconds = 0;  // when that beat falls
    double off = 0;      // seconds from the beat to the moment: positive after it, negative before
};

// The beat nearest to `seconds` (a moment half-way between two beats goes to the later one).
BeatPlace nearestBeat(double seconds, const scenetext::Tempo& tempo);

// "BAR:BEAT" of a beat, e.g. "9:1".
std::string beatName(const BeatPlace& place);

}  // namespace orvane::tool
