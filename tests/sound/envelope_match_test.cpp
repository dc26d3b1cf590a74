// The envelope matcher on synthetic music: a noise carrier under a note-like loudness pattern,
// placed into a longer "recording" at a known offset, with noise added, played at a wrong rate,
// or left out.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "sound/envelope_match.h"

namespace orvane::sound {
namespace {

constexpr int RATE = 44100;

// `seconds` of noise whose loudness jumps to a new random level every 50..250 ms and decays
// between, like notes: an envelope with sharp, irregular attacks.
std::vector<float> notes(double seconds, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<float> out(static_cast<std::size_t>(seconds * RATE));
    float level = 0;
    std::size_t next = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i == next) {
            level = unit(random);
            next += static_cast<std::size_t>((0.05 + 0.2 * unit(random)) * RATE);
        }
        level *= 0.99995f;
        out[i] = level * (2 * unit(random) - 1);
    }
    return out;
}

// `lead` seconds of quiet noise, then `music` at a third of its level with the same noise on top
// (as a recording through a mixer), then `tail` seconds of quiet noise. `speed` above 1 plays the
// music faster (the recording's clock runs slow against the music's).
std::vector<float> recordingOf(const std::vector<float>& music, double lead, double tail, double speed = 1) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-0.01f, 0.01f);
    const auto start = static_cast<std::size_t>(std::lround(lead * RATE));
    const auto length = static_cast<std::size_t>(music.size() / speed);
    std::vector<float> out(start + length + static_cast<std::size_t>(tail * RATE));
    for (float& s : out) s = noise(random);
    for (std::size_t i = 0; i < length; ++i) out[start + i] += music[static_cast<std::size_t>(i * speed)] / 3;
    return out;
}

AlignmentOptions shortSpan() {
    AlignmentOptions options;
    options.spanSeconds = 8;  // the real test compares 20 s; 8 keeps these quick under sanitizers
    options.segmentSeconds = 2;
    return options;
}

TEST(EnvelopeMatch, FindsTheMusicAtItsOffsetToWithinAMillisecond) {
    const std::vector<float> music = notes(10, 1);
    for (double lead : {0.0, 0.0173, 1.5, 3.2461}) {
        const Alignment a = alignRecording(music, recordingOf(music, lead, 1), shortSpan());
        EXPECT_NEAR(a.offsetSeconds, lead, 0.001) << "lead " << lead;
        EXPECT_GT(a.correlation, 0.95) << "lead " << lead;
        EXPECT_LT(a.driftSeconds, 0.002) << "lead " << lead;
        EXPECT_LT(a.spreadSeconds, 0.002) << "lead " << lead;
        EXPECT_EQ(a.segmentOffsets.size(), 4u);
    }
}

TEST(EnvelopeMatch, MeasuresTheDriftOfMusicPlayedAtAnotherRate) {
    // Played 0.5 % fast, the music ends 8 s x 0.005 = 40 ms early over an 8-second span.
    const std::vector<float> music = notes(10, 2);
    const Alignment a = alignRecording(music, recordingOf(music, 0.8, 1, 1.005), shortSpan());
    EXPECT_GT(a.correlation, 0.9);
    EXPECT_NEAR(a.driftSeconds, 0.040, 0.004);
    EXPECT_GT(a.spreadSeconds, 0.025);  // four 2 s segments: three steps of 10 ms between them
    ASSERT_EQ(a.segmentOffsets.size(), 4u);
    EXPECT_GT(a.segmentOffsets.front(), a.segmentOffsets.back());
}

TEST(EnvelopeMatch, AGapInTheMusicShowsAsASpreadOfSegmentOffsets) {
    // 120 ms of the recording dropped 5 s in (an underrun): later segments arrive that much early.
    const std::vector<float> music = notes(10, 3);
    std::vector<float> recording = recordingOf(music, 0.5, 1);
    recording.erase(recording.begin() + 5 * RATE, recording.begin() + 5 * RATE + RATE * 12 / 100);
    const Alignment a = alignRecording(music, recording, shortSpan());
    EXPECT_NEAR(a.spreadSeconds, 0.12, 0.003);
}

TEST(EnvelopeMatch, ARecordingWithoutTheMusicDoesNotMatch) {
    const std::vector<float> music = notes(10, 4);
    const std::vector<float> silence(12 * RATE, 0.0f);
    EXPECT_EQ(alignRecording(music, silence, shortSpan()).correlation, 0.0);
    EXPECT_LT(alignRecording(music, recordingOf(notes(10, 5), 0.3, 1), shortSpan()).correlation, 0.3) << "other music";
    EXPECT_LT(alignRecording(music, recordingOf(std::vector<float>(10 * RATE), 0, 2), shortSpan()).correlation, 0.3)
        << "noise alone";
    EXPECT_EQ(
        alignRecording(music, std::vector<float>(music.begin(), music.begin() + 4 * RATE), shortSpan()).correlation,
        0.0)
        << "too short for the span";
}

}  // namespace
}  // namespace orvane::sound
