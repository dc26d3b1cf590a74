/*
 * Implements the send effects and their parts: a one-pole low-pass, a DC blocker, a ping-pong
 * delay, and a reverb made of parallel damped combs followed by all-passes in series on each side.
 * Each make function sizes the buffers and derives coefficients from 0..1 settings and the sample
 * rate. Each Block function advances its struct's state over n samples, so calls on one struct
 * must come in time order. The delay and the reverb high-pass their mono send and add their wet
 * output to the caller's left and right blocks.
 */
#include "synth/effects.h"

#include <algorithm>
#include <cmath>

namespace orvane::synth {
namespace {

// A constant far below hearing added to recirculating paths: their states settle on it
// instead of decaying into denormal floats, which are slow on most processors.
constexpr float ANTI_DENORMAL = 1e-20f;
// reverbBlock works through the send in pieces of this size, so its scratch arrays fit on the
// stack.
constexpr int CHUNK = 256;

// A damped feedback comb. It reads the sample written length samples ago and low-passes it in
// store (damping 0 passes it unchanged). It writes input plus feedback times that value back, then
// adds the undamped delayed value to acc.
void runComb(Comb& comb, float feedback, float damping, const float* in, float* acc, int n) {
    float* buffer = comb.buffer.data();
    const std::size_t length = comb.buffer.size();
    std::size_t pos = comb.pos;
    float store = comb.store;
    for (int i = 0; i < n; ++i) {
        const float out = buffer[pos];
        store = out * (1.0f - damping) + store * damping;
        buffer[pos] = in[i] + store * feedback;
        if (++pos == length) pos = 0;
        acc[i] += out;
    }
    comb.pos = pos;
    comb.store = store;
}

// An all-pass with gain 0.5: it stores input plus half the delayed value and outputs delayed minus
// input, in place.
void runAllpass(Allpass& allpass, float* io, int n) {
    float* buffer = allpass.buffer.data();
    const std::size_t length = allpass.buffer.size();
    std::size_t pos = allpass.pos;
    for (int i = 0; i < n; ++i) {
        const float delayed = buffer[pos];
        buffer[pos] = io[i] + delayed * 0.5f;
        io[i] = delayed - io[i];
        if (++pos == length) pos = 0;
    }
    allpass.pos = pos;
}

}  // namespace

OnePole onePole(float cutoffHz, float sampleRate) {
    OnePole filter;
    // The exact one-pole coefficient: 200 Hz at 44,100 Hz gives 1 - exp(-0.02849), about 0.0281.
    filter.coef = 1.0f - std::exp(-6.2831853f * cutoffHz / sampleRate);
    return filter;
}

DcBlocker dcBlocker(float cutoffHz, float sampleRate) {
    DcBlocker blocker;
    // A first-order approximation of exp(-2 pi f / rate): 5 Hz at 44,100 Hz gives r of about
    // 0.99929.
    blocker.r = 1.0f - 6.2831853f * cutoffHz / sampleRate;
    return blocker;
}

void dcBlockBlock(DcBlocker& b, float* io, int n) {
    for (int i = 0; i < n; ++i) {
        const float in = io[i];
        b.lastOut = in - b.lastIn + b.r * b.lastOut;
        b.lastIn = in;
        io[i] = b.lastOut;
    }
}

StereoDelay makeDelay(std::size_t delaySamples, float feedback, float damping, float sampleRate) {
    StereoDelay delay;
    // At least one sample, so indexing and the wrap of pos stay valid when the delay is 0.
    delay.left.assign(std::max<std::size_t>(1, delaySamples), 0.0f);
    delay.right.assign(delay.left.size(), 0.0f);
    delay.feedback = feedback;
    // Maps damping 0..1 to a coefficient of 1..0.1. At 0 the echo keeps its full brightness; at 1
    // only a tenth of each change passes per sample.
    delay.damping = 1.0f - 0.9f * std::clamp(damping, 0.0f, 1.0f);
    delay.lowCut = onePole(200.0f, sampleRate);
    return delay;
}

void delayBlock(StereoDelay& d, const float* send, float* left, float* right, int n) {
    const std::size_t length = d.left.size();
    for (int i = 0; i < n; ++i) {
        // The send is low-passed here and the result subtracted below, which gives a 200 Hz
        // high-pass on what enters the line.
        d.lowCut.state += (send[i] - d.lowCut.state) * d.lowCut.coef;
        const float in = send[i] - d.lowCut.state + ANTI_DENORMAL;
        const float outLeft = d.left[d.pos];
        const float outRight = d.right[d.pos];
        // The damping one-poles sit on each line's output, so every trip round the feedback path
        // darkens the echo again.
        d.dampLeft += (outLeft - d.dampLeft) * d.damping;
        d.dampRight += (outRight - d.dampRight) * d.damping;
        // Ping-pong: the input and the right's echo enter the left line, the left's the right.
        d.left[d.pos] = in + d.dampRight * d.feedback;
        // The right line takes only the left's damped echo and never the dry input, which is why
        // the first echo is on the left.
        d.right[d.pos] = d.dampLeft * d.feedback;
        if (++d.pos == length) d.pos = 0;
        left[i] += outLeft;
        right[i] += outRight;
    }
}

Reverb makeReverb(float size, float damping, float sampleRate) {
    // Comb and all-pass lengths in samples at 44,100 Hz; mutually prime-ish so the echoes do
    // not line up, the right side a little longer than the left for width.
    static constexpr int COMB_LENGTHS[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr int ALLPASS_LENGTHS[4] = {556, 441, 341, 225};
    static constexpr int SPREAD = 23;
    // Scales the 44,100 Hz lengths. At 48,000 Hz the first left comb gets lround(1116 x 1.0884) =
    // 1215 samples.
    const float scale = sampleRate / 44100.0f;
    Reverb reverb;
    for (int side = 0; side < 2; ++side) {
        for (int c = 0; c < 8; ++c)
            reverb.combs[side][c].buffer.assign(
                static_cast<std::size_t>(std::lround((COMB_LENGTHS[c] + side * SPREAD) * scale)), 0.0f);
        for (int a = 0; a < 4; ++a)
            reverb.allpasses[side][a].buffer.assign(
                static_cast<std::size_t>(std::lround((ALLPASS_LENGTHS[a] + side * SPREAD) * scale)), 0.0f);
    }
    // size 0..1 maps to comb feedback 0.7..0.98.
    reverb.feedback = 0.7f + 0.28f * std::clamp(size, 0.0f, 1.0f);
    // damping 0..1 maps to the comb's store coefficient 0..0.4.
    reverb.damping = 0.4f * std::clamp(damping, 0.0f, 1.0f);
    reverb.lowCut = onePole(250.0f, sampleRate);
    return reverb;
}

void reverbBlock(Reverb& reverb, const float* send, float* left, float* right, int n) {
    constexpr float INPUT_GAIN = 0.015f;  // eight combs at high feedback gain a lot
    float input[CHUNK];
    float wet[CHUNK];
    for (int start = 0; start < n; start += CHUNK) {
        const int count = std::min(CHUNK, n - start);
        for (int i = 0; i < count; ++i) {
            OnePole& cut = reverb.lowCut;
            cut.state += (send[start + i] - cut.state) * cut.coef;
            // The same one-pole high-pass as the delay's, here at 250 Hz, then scaled down before
            // the combs.
            input[i] = (send[start + i] - cut.state) * INPUT_GAIN + ANTI_DENORMAL;
        }
        for (int side = 0; side < 2; ++side) {
            std::fill(wet, wet + count, 0.0f);
            // The combs run in parallel on the same input and sum into wet; the all-passes then
            // run in series on that sum.
            for (Comb& comb : reverb.combs[side]) runComb(comb, reverb.feedback, reverb.damping, input, wet, count);
            for (Allpass& allpass : reverb.allpasses[side]) runAllpass(allpass, wet, count);
            float* out = (side == 0 ? left : right) + start;
            // The result is added to the output, not assigned.
            for (int i = 0; i < count; ++i) out[i] += wet[i];
        }
    }
}

}  // namespace orvane::synth
