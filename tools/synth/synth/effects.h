// The send effects: a tempo-synced stereo ping-pong delay and a stereo reverb (eight damped
// comb filters and four all-passes per side). Both take a mono send block and add their
// stereo return to the left and right blocks.
#pragma once

#include <cstddef>
#include <vector>

namespace orvane::synth {

// One-pole low-pass state; a high-pass is the input minus it.
struct OnePole {
    float state = 0.0f;
    float coef = 1.0f;  // 1 - exp(-2 pi f / rate)
};

OnePole onePole(float cutoffHz, float sampleRate);

// A first-order high-pass at a few hertz on the master: y = x - x' + r y'.
struct DcBlocker {
    float lastIn = 0.0f;
    float lastOut = 0.0f;
    float r = 0.999f;
};

DcBlocker dcBlocker(float cutoffHz, float sampleRate);
void dcBlockBlock(DcBlocker& blocker, float* io, int n);

struct StereoDelay {
    std::vector<float> left;  // both lines hold `length` samples
    std::vector<float> right;
    std::size_t pos = 0;
    float feedback = 0.0f;
    float damping = 1.0f;  // one-pole coefficient in the feedback path: 1 keeps everything
    float dampLeft = 0.0f;
    float dampRight = 0.0f;
    OnePole lowCut;  // keeps the bass out of the echoes
};

// The first echo comes on the left after `delaySamples`, the next on the right after twice
// that, and so on, each `feedback` quieter and darker by `damping` (0..1).
StereoDelay makeDelay(std::size_t delaySamples, float feedback, float damping, float sampleRate);
void delayBlock(StereoDelay& delay, const float* send, float* left, float* right, int n);

struct Comb {
    std::vector<float> buffer;
    std::size_t pos = 0;
    float store = 0.0f;
};

struct Allpass {
    std::vector<float> buffer;
    std::size_t pos = 0;
};

struct Reverb {
    Comb combs[2][8];  // [side][comb]
    Allpass allpasses[2][4];
    float feedback = 0.84f;
    float damping = 0.2f;
    OnePole lowCut;
};

// size 0..1 (the tail's length), damping 0..1 (how fast the highs die).
Reverb makeReverb(float size, float damping, float sampleRate);
void reverbBlock(Reverb& reverb, const float* send, float* left, float* right, int n);

}  // namespace orvane::synth
