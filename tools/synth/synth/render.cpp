#include "synth/render.h"

#include <algorithm>
#include <cmath>

#include "synth/effects.h"
#include "synth/limiter.h"
#include "synth/schedule.h"
#include "synth/voice.h"

namespace orvane::synth {
namespace {

constexpr int BLOCK = 256;  // frames mixed at a time
constexpr float DUCK_ATTACK_SECONDS = 0.004f;
constexpr float MASTER_HIGH_PASS_HZ = 8.0f;  // takes off DC, well below the kick

struct Ducker {
    const std::vector<std::int64_t>* triggers = nullptr;  // sidechain note starts, in order
    float attack = 1.0f;                                  // frames
};

// How far down a ducked instrument is, 0..1, `since` frames after a sidechain note: a short
// fall over `attack` frames, then a squared recovery (perAttack and perRelease are the
// reciprocals of the two lengths in frames).
float duckShape(std::int64_t since, float attack, float perAttack, float perRelease) {
    const float t = static_cast<float>(since);
    if (t < attack) return t * perAttack;
    const float left = std::max(0.0f, 1.0f - (t - attack) * perRelease);
    return left * left;
}

// Scales the bus by 1 - duck x shape. The two latest sidechain notes both count, so a new
// one never jumps the level back up.
void duckBlock(const Ducker& ducker, const Instrument& instrument, std::int64_t frame, float sampleRate, float* bus,
               int n) {
    const std::vector<std::int64_t>& triggers = *ducker.triggers;
    const float perAttack = 1.0f / ducker.attack;
    const float perRelease = 1.0f / (instrument.duckRelease * sampleRate);
    // Index of the first trigger after the frame before this block's first.
    auto next = std::upper_bound(triggers.begin(), triggers.end(), frame - 1) - triggers.begin();
    for (int i = 0; i < n; ++i) {
        const std::int64_t at = frame + i;
        while (next < static_cast<std::ptrdiff_t>(triggers.size()) && triggers[static_cast<std::size_t>(next)] <= at)
            ++next;
        float amount = 0.0f;
        for (std::ptrdiff_t k = std::max<std::ptrdiff_t>(0, next - 2); k < next; ++k)
            amount = std::max(
                amount, duckShape(at - triggers[static_cast<std::size_t>(k)], ducker.attack, perAttack, perRelease));
        bus[i] *= 1.0f - instrument.duck * amount;
    }
}

// The section fades, frame by frame; `section` follows the frames forward.
float masterGainAt(const Schedule& schedule, std::int64_t frame, std::size_t& section) {
    const std::vector<SectionSpan>& spans = schedule.sections;
    while (section < spans.size() && frame >= spans[section].end) ++section;
    if (section == spans.size()) return spans.empty() ? 1.0f : spans.back().gain.to;
    return rampAt(spans[section].gain, spans[section].start, spans[section].end, frame);
}

struct Mixer {
    std::vector<std::vector<float>> buses;  // one per instrument, BLOCK frames
    std::vector<char> busUsed;              // a voice rendered into it this block
    float left[BLOCK];
    float right[BLOCK];
    float delaySend[BLOCK];
    float reverbSend[BLOCK];
};

// Buses into the master block and the sends: duck, level, equal-power pan.
void mixBuses(const Song& song, Mixer& mixer, const Ducker& ducker, std::int64_t frame, float sampleRate, int n) {
    for (std::size_t b = 0; b < song.instruments.size(); ++b) {
        if (!mixer.busUsed[b]) continue;  // silent this block
        const Instrument& instrument = song.instruments[b];
        float* bus = mixer.buses[b].data();
        if (instrument.duck > 0.0f) duckBlock(ducker, instrument, frame, sampleRate, bus, n);
        const float angle = (instrument.pan + 1.0f) * 0.785398163f;  // 0..pi/2
        const float toLeft = instrument.gain * std::cos(angle) * 1.41421356f;
        const float toRight = instrument.gain * std::sin(angle) * 1.41421356f;
        const float toDelay = instrument.gain * instrument.delaySend;
        const float toReverb = instrument.gain * instrument.reverbSend;
        for (int i = 0; i < n; ++i) {
            const float x = bus[i];
            mixer.left[i] += x * toLeft;
            mixer.right[i] += x * toRight;
            mixer.delaySend[i] += x * toDelay;
            mixer.reverbSend[i] += x * toReverb;
        }
    }
}

}  // namespace

std::vector<float> renderSong(const Song& song, int sampleRate, const Progress& progress) {
    const float rate = static_cast<float>(sampleRate);
    const Schedule schedule = scheduleSong(song, sampleRate);
    const std::int64_t total = schedule.endFrame + std::llround(song.tail * rate);
    std::vector<float> out(static_cast<std::size_t>(total) * 2);

    std::vector<std::int64_t> triggers;
    for (const NoteEvent& note : schedule.notes)
        if (song.instruments[static_cast<std::size_t>(note.instrument)].sidechain) triggers.push_back(note.start);
    const Ducker ducker{&triggers, DUCK_ATTACK_SECONDS * rate};

    Mixer mixer;
    mixer.buses.assign(song.instruments.size(), std::vector<float>(BLOCK));
    mixer.busUsed.assign(song.instruments.size(), 0);
    const double delaySeconds = song.delay.timeSteps * 60.0 / (song.tempo * song.stepsPerBeat);
    StereoDelay delay = makeDelay(static_cast<std::size_t>(std::lround(delaySeconds * sampleRate)), song.delay.feedback,
                                  song.delay.damping, rate);
    Reverb reverb = makeReverb(song.reverb.size, song.reverb.damping, rate);
    DcBlocker dcLeft = dcBlocker(MASTER_HIGH_PASS_HZ, rate);
    DcBlocker dcRight = dcLeft;

    std::vector<Voice> voices;
    std::size_t nextNote = 0;
    std::size_t section = 0;
    for (std::int64_t frame = 0; frame < total; frame += BLOCK) {
        const int n = static_cast<int>(std::min<std::int64_t>(BLOCK, total - frame));
        for (std::size_t b = 0; b < mixer.buses.size(); ++b) {
            if (mixer.busUsed[b]) std::fill(mixer.buses[b].begin(), mixer.buses[b].end(), 0.0f);
            mixer.busUsed[b] = 0;
        }
        std::fill_n(mixer.left, BLOCK, 0.0f);
        std::fill_n(mixer.right, BLOCK, 0.0f);
        std::fill_n(mixer.delaySend, BLOCK, 0.0f);
        std::fill_n(mixer.reverbSend, BLOCK, 0.0f);

        // Voices already sounding, then those starting in this block from their first frame.
        std::size_t kept = 0;
        for (std::size_t v = 0; v < voices.size(); ++v) {
            const auto bus = static_cast<std::size_t>(voices[v].note.instrument);
            mixer.busUsed[bus] = 1;
            if (renderVoice(voices[v], mixer.buses[bus].data(), n, rate)) voices[kept++] = voices[v];
        }
        voices.resize(kept);
        for (; nextNote < schedule.notes.size() && schedule.notes[nextNote].start < frame + n; ++nextNote) {
            const NoteEvent& note = schedule.notes[nextNote];
            const auto instrument = static_cast<std::size_t>(note.instrument);
            Voice voice = startVoice(song.instruments[instrument], note, rate);
            const int offset = static_cast<int>(note.start - frame);
            mixer.busUsed[instrument] = 1;
            if (renderVoice(voice, mixer.buses[instrument].data() + offset, n - offset, rate)) voices.push_back(voice);
        }

        mixBuses(song, mixer, ducker, frame, rate, n);
        delayBlock(delay, mixer.delaySend, mixer.left, mixer.right, n);
        reverbBlock(reverb, mixer.reverbSend, mixer.left, mixer.right, n);
        dcBlockBlock(dcLeft, mixer.left, n);
        dcBlockBlock(dcRight, mixer.right, n);

        float* target = out.data() + static_cast<std::size_t>(frame) * 2;
        for (int i = 0; i < n; ++i) {
            const float g = song.gain * masterGainAt(schedule, frame + i, section);
            target[2 * i] = mixer.left[i] * g;
            target[2 * i + 1] = mixer.right[i] * g;
        }
        if (progress && (frame / BLOCK) % 256 == 0) progress(static_cast<double>(frame) / static_cast<double>(total));
    }
    limitStereo(out, rate);
    if (progress) progress(1.0);
    return out;
}

}  // namespace orvane::synth
