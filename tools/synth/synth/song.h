// The song text format and the song it describes.
//
// A song is plain text, one statement per line; a '#' that begins a word starts a comment to
// the end of the line (a '#' inside a word is a sharp: F#3). Braces open and close blocks.
//
//   song tempo=126 steps_per_beat=4 beats_per_bar=4 gain=0.8 tail=3
//   delay time=3 feedback=0.35 damping=0.3     # time in steps; echoes alternate left/right
//   reverb size=0.8 damping=0.4
//
//   instrument bass {                          # key=value pairs, on any number of lines
//     wave=saw wave2=sine semi2=-12 mix2=0.7
//     attack=0.002 decay=0.3 sustain=0.5 release=0.08
//     filter=lowpass cutoff=280 resonance=0.3 filter_env=2.5 filter_decay=0.18
//     gain=0.5 pan=0 reverb=0.05 duck=0.5
//   }
//
//   pattern bass_a {                           # one lane per line, one word per step
//     A1 . A2 . A1 . A2@80 . | A1 - - . G2 . A2:2 .
//   }
//
//   section intro bars=8 gain=0..1 {           # tracks of the section, one per line
//     bass  bass_a bass_a+5 bass_a-2*2         # played in turn, looped to fill the section
//     pad   chords  gain=0.5..1 cutoff=-2..0   # ramps from the section's start to its end
//   }
//
// Settings lines (each at most once, keys in any order):
//   song    tempo (beats per minute, 126), steps_per_beat (4), beats_per_bar (4), gain (master
//           gain before the limiter, 0.8), tail (seconds rendered after the last section, 3)
//   delay   time (steps, 3), feedback (0.35), damping (0..1, darker repeats, 0.3)
//   reverb  size (0..1, 0.8), damping (0..1, 0.4)
//
// Instrument keys (defaults in brackets; times in seconds, levels linear):
//   wave, wave2 sine | saw | square | noise | none [saw, none]   the two oscillators
//   pw [0.5] pulse width of the squares; unison [1] copies of the first oscillator, spread
//   [0] their detune in cents from lowest to highest; semi2 [0] and detune2 [0] (cents) put the
//   second oscillator off the note, mix2 [0.5] its level; noise [0] a white-noise level with
//   its own decay noise_decay [0 = none, it follows the amplitude envelope]; note [C4] the
//   pitch of 'x' steps; pitch_env [0] semitones added at the note's start, falling away with
//   the time constant pitch_decay [0.05] (a kick's sweep); attack [0.005] decay [0.2]
//   sustain [1] release [0.1] the amplitude envelope (decays and releases are the seconds to
//   fall 60 dB, as noise_decay); drive [0] soft saturation before the filter;
//   filter off | lowpass | highpass | bandpass [off], cutoff [20000] Hz, resonance [0] 0..1,
//   key_track [0] (1: the cut-off follows the note), filter_env [0] octaves the filter envelope
//   adds at its peak, filter_attack [0] filter_decay [0.2] filter_sustain [0]
//   filter_release [0.2] its shape; lfo_rate [5] Hz, lfo_pitch [0] cents, lfo_cutoff [0]
//   octaves, lfo_pw [0] its depths; gain [0.5], pan [0] -1 left .. 1 right, delay [0] and
//   reverb [0] send levels; duck [0] 0..1 how far the sidechain pulls this instrument down and
//   duck_release [0.25] how long it takes to come back; sidechain [0] 1: this instrument's
//   notes do the pulling (the kick).
//
// Pattern steps: '.' rests; '-' holds the lane's last note one step longer; a note name C4,
// F#3, Bb2 (A4 = 440 Hz, C4 = MIDI note 60) or 'x' (the instrument's note) starts a note,
// optionally followed by ':LEN' (its length in steps; such a note takes no '-' holds) and
// '@VEL' (1..127, 100 if left out; the level scales with VEL / 100). '|' is a visual bar line and takes no
// step. Lanes play together (one lane per chord tone) and all have the same number of steps,
// unless the pattern gives 'steps=N' after its name: then lanes may be shorter and rest to N.
//
// Sections play in order. 'bars' [1] gives the length, 'beats_per_bar' overrides the song's
// for this section (a short pick-up bar), 'gain=A..B' ramps the master level across it (a fade).
// Each track line names an instrument, then its pattern items, then optional gain=A..B (the
// track's level, 1..1) and cutoff=A..B (octaves added to the instrument's cut-off, 0..0); a
// single value holds for the whole section. An item is a pattern name, optionally transposed
// '+N' / '-N' semitones and repeated '*N' times, or '.' for one bar of rest. Items play one
// after another and start over until the section is full; a note that starts inside the
// section plays out its whole length.
//
// Names are letters, digits and '_', not starting with a digit; each instrument and pattern
// name is defined once, before the sections that use it. The master bus has a DC filter and
// a look-ahead limiter (ceiling -1 dBFS), so the song never clips. A song lasts at most an
// hour. Errors are reported as LINE:COLUMN and a message; the first one stops parsing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "synth/envelope.h"
#include "synth/filter.h"
#include "synth/oscillator.h"

namespace orvane::synth {

struct Instrument {
    std::string name;
    Wave wave = Wave::Saw;
    Wave wave2 = Wave::None;
    float pulseWidth = 0.5f;
    int unison = 1;
    float spreadCents = 0.0f;
    float semi2 = 0.0f;
    float detune2Cents = 0.0f;
    float mix2 = 0.5f;
    float noise = 0.0f;
    float noiseDecay = 0.0f;  // seconds; 0: the noise follows the amplitude envelope only
    int note = 60;            // MIDI note of 'x' steps
    float pitchEnv = 0.0f;    // semitones
    float pitchDecay = 0.05f;
    Adsr amp;
    float drive = 0.0f;
    FilterMode filter = FilterMode::Off;
    float cutoff = 20000.0f;
    float resonance = 0.0f;
    float keyTrack = 0.0f;
    float filterEnv = 0.0f;  // octaves
    Adsr filterShape{0.0f, 0.2f, 0.0f, 0.2f};
    float lfoRate = 5.0f;
    float lfoPitchCents = 0.0f;
    float lfoCutoff = 0.0f;  // octaves
    float lfoPulseWidth = 0.0f;
    float gain = 0.5f;
    float pan = 0.0f;
    float delaySend = 0.0f;
    float reverbSend = 0.0f;
    float duck = 0.0f;
    float duckRelease = 0.25f;
    bool sidechain = false;
};

struct PatternNote {
    int step = 0;
    int length = 1;      // steps
    int pitch = -1;      // MIDI note; -1 is 'x', the instrument's note
    int velocity = 100;  // 1..127
};

struct Pattern {
    std::string name;
    int line = 0;  // where it is named, for messages
    int steps = 0;
    std::vector<PatternNote> notes;  // in lane order, each lane's notes in step order
};

// A straight line from `from` at a section's start to `to` at its end.
struct Ramp {
    float from = 0.0f;
    float to = 0.0f;
};

struct SequenceItem {
    int pattern = -1;  // index into Song::patterns; -1 is one bar of rest
    int transpose = 0;
};

struct TrackLine {
    int line = 0;                     // in the song text, for messages
    int instrument = 0;               // index into Song::instruments
    std::vector<SequenceItem> items;  // repeats already expanded
    Ramp gain{1.0f, 1.0f};
    Ramp cutoff;  // octaves
};

struct Section {
    std::string name;
    int bars = 1;
    int beatsPerBar = 4;
    Ramp gain{1.0f, 1.0f};
    std::vector<TrackLine> tracks;
};

struct DelaySettings {
    float timeSteps = 3.0f;
    float feedback = 0.35f;
    float damping = 0.3f;
};

struct ReverbSettings {
    float size = 0.8f;
    float damping = 0.4f;
};

struct Song {
    float tempo = 126.0f;
    int stepsPerBeat = 4;
    int beatsPerBar = 4;
    float gain = 0.8f;
    float tail = 3.0f;
    DelaySettings delay;
    ReverbSettings reverb;
    std::vector<Instrument> instruments;
    std::vector<Pattern> patterns;
    std::vector<Section> sections;
};

struct SongError {
    int line = 0;    // from 1
    int column = 0;  // from 1, in bytes
    std::string message;
};

// The song, or the first error in the text.
std::variant<Song, SongError> parseSong(std::string_view text);

// MIDI note number of a name such as C4, F#3 or Bb2 (C4 = 60), or none.
std::optional<int> noteNumber(std::string_view name);

}  // namespace orvane::synth
