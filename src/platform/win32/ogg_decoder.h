// Ogg Vorbis decoded whole from memory (libvorbisfile), for the Windows music player.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace orvane::platform {

struct DecodedSound {
    std::vector<char> samples;  // interleaved frames of signed 16-bit little-endian samples
    int frequency = 44100;      // Hz
    int channels = 2;
};

// Decodes every sample of the stream in `data`; false (and `sound` unchanged) when the stream
// cannot be opened or yields no samples. A damaged page ends the decoding: what came before stays.
bool decodeOggVorbis(std::span<const std::byte> data, DecodedSound& sound);

}  // namespace orvane::platform
