// The rendered song as files: Ogg Vorbis (libvorbisenc, variable bit rate) and 16-bit PCM WAV.
// Input is interleaved stereo floats, -1..1.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "synth/render.h"

namespace orvane::synth {

// Quality 0.4 of libvorbisenc's -0.1..1 scale is about 128 kbit/s for 44,100 Hz stereo music.
constexpr float VORBIS_QUALITY = 0.4f;

// The whole Ogg Vorbis stream, or empty if the encoder refuses the rate. The stream serial is
// fixed, so the same samples always give the same bytes.
std::vector<std::byte> encodeOggVorbis(std::span<const float> interleaved, int sampleRate,
                                       float quality = VORBIS_QUALITY, const Progress& progress = {});

// A canonical RIFF WAVE file: 16-bit little-endian PCM, 2 channels, samples rounded and
// clamped to -32767..32767.
std::vector<std::byte> wavBytes(std::span<const float> interleaved, int sampleRate);

}  // namespace orvane::synth
