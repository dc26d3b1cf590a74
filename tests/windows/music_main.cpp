// orvane-music: the Windows music player's decoding of the embedded soundtrack, for comparison
// with a Linux decoding of the same file: OUT.txt gets "FREQUENCY CHANNELS BYTES", OUT.pcm the
// samples (interleaved, signed 16-bit little-endian).
//
//   orvane-music OUT.txt OUT.pcm
#include <cstdio>

#include "platform/resources.h"
#include "platform/win32/ogg_decoder.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: orvane-music OUT.txt OUT.pcm\n", stderr);
        return 2;
    }
    namespace p = orvane::platform;
    const auto music = p::findResource(p::RESOURCE_MUSIC);
    p::DecodedSound sound;
    if (!music || !p::decodeOggVorbis(*music, sound)) {
        std::fputs("orvane-music: the music resource is missing or does not decode\n", stderr);
        return 1;
    }
    std::FILE* text = std::fopen(argv[1], "wb");
    std::FILE* pcm = std::fopen(argv[2], "wb");
    if (text == nullptr || pcm == nullptr) return 1;
    std::fprintf(text, "%d %d %zu\n", sound.frequency, sound.channels, sound.samples.size());
    const bool written = std::fwrite(sound.samples.data(), 1, sound.samples.size(), pcm) == sound.samples.size();
    return std::fclose(text) == 0 && std::fclose(pcm) == 0 && written ? 0 : 1;
}
