/*
 * Renders one note of an instrument into a shared output buffer. startVoice must run first: it
 * turns an Instrument and a NoteEvent into per-note state, meaning unison detune and phases,
 * envelopes, noise level and the starting gain. The Voice keeps a pointer to the Instrument, so
 * the instrument must outlive it. renderVoice then works in control blocks. For each block it
 * reads the LFO once, computes pitch, mixes the oscillators and noise, applies drive and the
 * filter, then scales by the amp envelope and a gain ramp. It adds the result into `out` and
 * reports whether the note is still sounding.
 */
#include "synth/voice.h"

#include <algorithm>
#include <cmath>

namespace orvane::synth {
namespace {

constexpr float MAX_INCREMENT = 0.45f;  // keeps every partial's fundamental under Nyquist

// Note 69 gives 440 Hz and each 12 notes doubles it, so 81 gives 880 Hz. Fractional notes from
// sweeps and the LFO give the frequencies in between.
float noteFrequency(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

// Each call advances the caller's state, and the top 24 bits scaled by 2^-24 give a value in [0,
// 1).
float nextRandom(std::uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state >> 8) * (1.0f / 16777216.0f);  // 0..1
}

// tanh-like soft clip, exact at +-3 where it reaches +-1.
void saturate(float* io, int n, float drive) {
    // With drive 1 the input is doubled, so any input past 1.5 in size clamps to 3 and comes out
    // as exactly 1.
    const float pre = 1.0f + drive;
    for (int i = 0; i < n; ++i) {
        const float x = std::clamp(io[i] * pre, -3.0f, 3.0f);
        io[i] = x * (27.0f + x * x) / (27.0f + 9.0f * x * x);
    }
}

// The oscillators and noise of one control block into `block`.
void renderSources(Voice& v, const Instrument& ins, float increment, float pulseWidth, float* block, int n) {
    // Cleared first because every source below is added into the block.
    std::fill(block, block + n, 0.0f);
    // Keeps the stacked copies near one oscillator's loudness: with unison 4 each copy plays at
    // 0.5.
    const float unisonLevel = 1.0f / std::sqrt(static_cast<float>(ins.unison));
    for (int u = 0; u < ins.unison; ++u)
        addWave(ins.wave, v.oscillators[u], v.noise, std::min(increment * v.detuneRatio[u], MAX_INCREMENT), pulseWidth,
                unisonLevel, unisonLevel, block, n);
    if (ins.wave2 != Wave::None) {
        // With semi2=12 and detune2=0 the ratio is 2, one octave up; it is capped at MAX_INCREMENT
        // like the unison copies.
        const float ratio = std::exp2((ins.semi2 + ins.detune2Cents / 100.0f) / 12.0f);
        addWave(ins.wave2, v.second, v.noise, std::min(increment * ratio, MAX_INCREMENT), pulseWidth, ins.mix2,
                ins.mix2, block, n);
    }
    if (ins.noise > 0.0f) {
        const float from = v.noiseLevel;
        // The level decays once per block. Passing the levels before and after lets the noise fade
        // within the block rather than step.
        if (v.noiseDecayRate > 0.0f) v.noiseLevel *= std::exp(-v.noiseDecayRate * static_cast<float>(n));
        // Noise gets a local oscillator state and zero increment; only v.noise carries between
        // blocks.
        OscillatorState unused;
        addWave(Wave::Noise, unused, v.noise, 0.0f, 0.0f, from, v.noiseLevel, block, n);
    }
}

}  // namespace

Voice startVoice(const Instrument& instrument, const NoteEvent& note, float sampleRate) {
    Voice v;
    v.instrument = &instrument;
    v.note = note;
    std::uint32_t random = note.seed;
    v.noise.state = note.seed;
    const int unison = instrument.unison;
    for (int u = 0; u < unison; ++u) {
        // Copies spread evenly across the detune range, each from its own phase so they
        // do not start in step (a single oscillator starts at phase 0 for a clean attack).
        const float position = unison > 1 ? static_cast<float>(u) / static_cast<float>(unison - 1) - 0.5f : 0.0f;
        v.detuneRatio[u] = std::exp2(position * instrument.spreadCents / 1200.0f);
        // Phases come from note.seed, so the same note event renders identically each time.
        v.oscillators[u].phase = unison > 1 ? nextRandom(random) : 0.0f;
    }
    v.amp = startEnvelope(instrument.amp, sampleRate);
    v.filterEnvelope = startEnvelope(instrument.filterShape, sampleRate);
    v.noiseLevel = instrument.noise;
    v.noiseDecayRate = instrument.noiseDecay > 0.0f ? 6.907755f / (instrument.noiseDecay * sampleRate) : 0.0f;
    // The starting gain, which renderVoice's first block ramps away from.
    v.level = note.level * rampAt(note.gain, note.rampStart, note.rampEnd, note.start);
    return v;
}

bool renderVoice(Voice& v, float* out, int n, float sampleRate) {
    const Instrument& ins = *v.instrument;
    float block[CONTROL_BLOCK];
    float amp[CONTROL_BLOCK];
    float filterLevels[CONTROL_BLOCK];
    for (int i = 0; i < n;) {
        // Checked at each block start. A voice that ends mid-call returns false and leaves the
        // rest of `out` untouched.
        if (v.amp.stage == EnvelopeStage::Done) return false;
        // A control block ends early at the note's release so it starts on its sample.
        int chunk = std::min(CONTROL_BLOCK, n - i);
        // With gate 100 and age 64 the block is capped at 36 samples. The next pass then starts
        // with age exactly 100 and releases, which equality alone could miss without the cap.
        if (v.age < v.note.gate) chunk = static_cast<int>(std::min<std::int64_t>(chunk, v.note.gate - v.age));
        if (v.age == v.note.gate) {
            releaseEnvelope(v.amp);
            releaseEnvelope(v.filterEnvelope);
        }
        const float seconds = static_cast<float>(v.age) / sampleRate;
        // The LFO is read once per block and then advanced, so its modulation moves in
        // control-block steps.
        const float lfo = sineOfPhase(v.lfoPhase);
        v.lfoPhase += ins.lfoRate * static_cast<float>(chunk) / sampleRate;
        v.lfoPhase -= std::floor(v.lfoPhase);

        const float sweep = ins.pitchEnv != 0.0f ? ins.pitchEnv * std::exp(-seconds / ins.pitchDecay) : 0.0f;
        const float pitch = v.note.pitch + sweep + lfo * ins.lfoPitchCents / 100.0f;
        const float increment = noteFrequency(pitch) / sampleRate;
        const float pulseWidth = std::clamp(ins.pulseWidth + lfo * ins.lfoPulseWidth, 0.02f, 0.98f);
        renderSources(v, ins, increment, pulseWidth, block, chunk);
        if (ins.drive > 0.0f) saturate(block, chunk, ins.drive);

        if (ins.filter != FilterMode::Off) {
            // Read before the envelope advances, so the cutoff uses the filter envelope's level at
            // the block's start.
            const float envelope = v.filterEnvelope.level;
            if (ins.filterEnv != 0.0f) envelopeBlock(v.filterEnvelope, filterLevels, chunk);
            const std::int64_t frame = v.note.start + v.age;
            // Offsets are summed in octaves: keyTrack 1 at note 72 adds one octave, doubling the
            // cutoff.
            const float octaves = ins.keyTrack * (v.note.pitch - 60.0f) / 12.0f + envelope * ins.filterEnv +
                                  lfo * ins.lfoCutoff + rampAt(v.note.cutoff, v.note.rampStart, v.note.rampEnd, frame);
            const FilterCoefficients c = filterCoefficients(ins.cutoff * std::exp2(octaves), ins.resonance, sampleRate);
            filterBlock(ins.filter, c, v.filter, block, chunk);
        }

        envelopeBlock(v.amp, amp, chunk);
        const float from = v.level;
        const std::int64_t endFrame = v.note.start + v.age + chunk;
        v.level = v.note.level * rampAt(v.note.gain, v.note.rampStart, v.note.rampEnd, endFrame);
        // The gain moves linearly across the block and reaches the new level on its last sample,
        // since k + 1 runs to chunk.
        const float step = (v.level - from) / static_cast<float>(chunk);
        float* target = out + i;
        // Adds into `out` rather than writing, so several voices mix into one buffer the caller
        // clears.
        for (int k = 0; k < chunk; ++k) target[k] += block[k] * amp[k] * (from + step * static_cast<float>(k + 1));
        v.age += chunk;
        i += chunk;
    }
    return v.amp.stage != EnvelopeStage::Done;
}

}  // namespace orvane::synth
