// One sounding note of an instrument: oscillators (with unison copies), noise, drive, the
// filter and the amplitude envelope, moved by the pitch and filter envelopes and the LFO.
// Pitch, filter and ramps are updated once per control block of CONTROL_BLOCK samples; the
// amplitude envelope and the level ramps run per sample, so nothing steps audibly.
#pragma once

#include <cstdint>

#include "synth/envelope.h"
#include "synth/filter.h"
#include "synth/oscillator.h"
#include "synth/schedule.h"
#include "synth/song.h"

namespace orvane::synth {

constexpr int MAX_UNISON = 16;
constexpr int CONTROL_BLOCK = 32;

struct Voice {
    const Instrument* instrument = nullptr;
    NoteEvent note;
    std::int64_t age = 0;  // samples rendered so far
    OscillatorState oscillators[MAX_UNISON];
    float detuneRatio[MAX_UNISON] = {};
    OscillatorState second;
    NoiseState noise;
    Envelope amp;
    Envelope filterEnvelope;
    FilterState filter;
    float lfoPhase = 0.0f;
    float noiseLevel = 0.0f;      // the noise's level after its own decay so far
    float noiseDecayRate = 0.0f;  // per sample, natural log: ln(1000) / decay samples (-60 dB)
    float level = 0.0f;           // velocity x track ramp at the end of the last control block
};

Voice startVoice(const Instrument& instrument, const NoteEvent& note, float sampleRate);

// Adds the voice's next n samples to out. False once its envelope has ended (the rest of out
// is left alone and the voice can go).
bool renderVoice(Voice& voice, float* out, int n, float sampleRate);

}  // namespace orvane::synth
