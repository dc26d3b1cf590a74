// The rendered song as files: the Ogg Vorbis stream decodes (libvorbisfile) to two channels at
// 44,100 Hz, exactly as many frames as went in, and the same music; the WAV file's header and
// samples.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>

#include "synth/encode.h"
#include "synth/vorbis_decode.h"

namespace orvane::synth {
namespace {

// Two seconds and a bit (not a whole number of encoder blocks): 330 Hz left, 440 Hz right.
std::vector<float> twoTones() {
    constexpr int FRAMES = 2 * SAMPLE_RATE + 1234;
    std::vector<float> x(FRAMES * 2);
    for (int f = 0; f < FRAMES; ++f) {
        x[2 * f] = static_cast<float>(0.5 * std::sin(2.0 * std::numbers::pi * 330.0 * f / SAMPLE_RATE));
        x[2 * f + 1] = static_cast<float>(0.25 * std::sin(2.0 * std::numbers::pi * 440.0 * f / SAMPLE_RATE));
    }
    return x;
}

double channelRms(const std::vector<float>& x, int channel) {
    double sum = 0.0;
    for (std::size_t i = static_cast<std::size_t>(channel); i < x.size(); i += 2)
        sum += static_cast<double>(x[i]) * x[i];
    return std::sqrt(sum / static_cast<double>(x.size() / 2));
}

TEST(SynthEncode, OggVorbisDecodesToTheSameLengthRateChannelsAndLevels) {
    const std::vector<float> input = twoTones();
    const std::vector<std::byte> ogg = encodeOggVorbis(input, SAMPLE_RATE);
    ASSERT_GT(ogg.size(), 1000u);
    const test::Decoded decoded = test::decodeVorbis(ogg);
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.channels, 2);
    EXPECT_EQ(decoded.rate, SAMPLE_RATE);
    EXPECT_EQ(decoded.totalFrames, static_cast<long long>(input.size() / 2));
    ASSERT_EQ(decoded.samples.size(), input.size());
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_NEAR(channelRms(decoded.samples, channel) / channelRms(input, channel), 1.0, 0.03) << channel;
    // Left stays left: the quiet right channel is not the loud left one.
    EXPECT_NEAR(channelRms(decoded.samples, 0) / channelRms(decoded.samples, 1), 2.0, 0.1);

    // Variable bit rate around 128 kbit/s for music; pure tones take far less, never more.
    const double kbits =
        static_cast<double>(ogg.size()) * 8.0 / 1000.0 / (static_cast<double>(input.size() / 2) / SAMPLE_RATE);
    EXPECT_LT(kbits, 160.0);
}

std::uint32_t readLe(const std::vector<std::byte>& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | std::to_integer<std::uint32_t>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

TEST(SynthEncode, WavHeaderAndRoundedClampedSamples) {
    const std::vector<float> input = {0.0f, 1.0f, -1.0f, 0.5f, 2.0f, -3.0f, 1.0f / 65534.0f, -0.25f};
    const std::vector<std::byte> wav = wavBytes(input, SAMPLE_RATE);
    ASSERT_EQ(wav.size(), 44u + input.size() * 2);
    const auto tag = [&](std::size_t at) { return std::string(reinterpret_cast<const char*>(wav.data()) + at, 4); };
    EXPECT_EQ(tag(0), "RIFF");
    EXPECT_EQ(readLe(wav, 4, 4), wav.size() - 8);
    EXPECT_EQ(tag(8), "WAVE");
    EXPECT_EQ(tag(12), "fmt ");
    EXPECT_EQ(readLe(wav, 20, 2), 1u);  // PCM
    EXPECT_EQ(readLe(wav, 22, 2), 2u);  // channels
    EXPECT_EQ(readLe(wav, 24, 4), static_cast<std::uint32_t>(SAMPLE_RATE));
    EXPECT_EQ(readLe(wav, 28, 4), static_cast<std::uint32_t>(SAMPLE_RATE) * 4);
    EXPECT_EQ(readLe(wav, 32, 2), 4u);
    EXPECT_EQ(readLe(wav, 34, 2), 16u);
    EXPECT_EQ(tag(36), "data");
    EXPECT_EQ(readLe(wav, 40, 4), input.size() * 2);
    const std::int16_t expected[] = {0, 32767, -32767, 16384, 32767, -32767, 1, -8192};
    for (std::size_t i = 0; i < input.size(); ++i)
        EXPECT_EQ(static_cast<std::int16_t>(readLe(wav, 44 + 2 * i, 2)), expected[i]) << i;
}

}  // namespace
}  // namespace orvane::synth
