// Musical time in scene text: a tempo declared once, and times written as BAR:BEAT.
//
//   tempo bpm=126.316 offset=0.95 beats_per_bar=4
//   ... start=17:1 ... key 17:2.5 ...
//
// Bars and beats count from 1; `offset` is the second where bar 1 beat 1 falls. BAR:BEAT is
// offset + ((BAR - 1) * beats_per_bar + (BEAT - 1)) * 60 / bpm seconds, worked out in double
// precision from the decimals as written and rounded once to the nearest 32-bit float (ties to
// even), which is the float the decimal seconds would give when typed with enough digits.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane::scenetext {

struct Tempo {
    double bpm = 0.0;           // beats per minute, > 0
    double offset = 0.0;        // seconds where bar 1 beat 1 falls
    double beatsPerBar = 4.0;   // a whole number from 1 to 64
};

// A plain decimal ("126.316", "-0.5", "+4"), finite; empty otherwise.
std::optional<double> parseDecimal(std::string_view text);

// True when the text has the BAR:BEAT form (holds a ':'), whether or not it is valid.
bool isMusicalTime(std::string_view text);

// BAR:BEAT to seconds as a 32-bit float's bits. BAR a whole number (may be negative or 0, for
// times before bar 1), BEAT a decimal from 1 up to (not including) beats_per_bar + 1. Empty
// with `error` set when the text is not a valid time under the tempo.
std::optional<float> musicalSeconds(std::string_view text, const Tempo& tempo, std::string& error);

// The seconds printed as "BAR:BEAT" with the beat to two decimals (for labels and overlays).
std::string formatBarBeat(double seconds, const Tempo& tempo);

// A time argument of a command: seconds, or BAR:BEAT when a tempo is given.
std::optional<double> parseTimeArgument(std::string_view text, const Tempo* tempo, std::string& error);

}  // namespace orvane::scenetext
