// Test support: an Ogg Vorbis stream in memory decoded whole with libvorbisfile.
#pragma once

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

namespace orvane::synth::test {

// ok is set only once the stream has been decoded to its end without error. totalFrames is the
// length the stream declares, and can be compared with the samples decoded.
struct Decoded {
    bool ok = false;
    int channels = 0;
    long rate = 0;
    long long totalFrames = 0;   // what the stream says (ov_pcm_total)
    std::vector<float> samples;  // interleaved, as decoded
};

// Serves the bytes to libvorbisfile through callbacks over a span and a read position. The span
// only has to outlive this call.
inline Decoded decodeVorbis(std::span<const std::byte> bytes) {
    struct Source {
        std::span<const std::byte> bytes;
        std::size_t pos = 0;
    } source{bytes};
    ov_callbacks callbacks{};
    callbacks.read_func = [](void* out, std::size_t size, std::size_t count, void* data) -> std::size_t {
        auto& s = *static_cast<Source*>(data);
        // Reads no further than the bytes left and reports whole items of the given size; a size
        // of zero reports zero items and avoids dividing by it.
        const std::size_t n = std::min(size * count, s.bytes.size() - s.pos);
        std::memcpy(out, s.bytes.data() + s.pos, n);
        s.pos += n;
        return size == 0 ? 0 : n / size;
    };
    // Seeking lets libvorbisfile read the stream's length from its last page.
    callbacks.seek_func = [](void* data, ogg_int64_t offset, int whence) -> int {
        auto& s = *static_cast<Source*>(data);
        // The base is 0, the current position or the end, depending on whence. A target before the
        // start or past the end returns -1 and leaves the position as it was.
        const ogg_int64_t base = whence == SEEK_SET   ? 0
                                 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s.pos)
                                                      : static_cast<ogg_int64_t>(s.bytes.size());
        if (base + offset < 0 || base + offset > static_cast<ogg_int64_t>(s.bytes.size())) return -1;
        s.pos = static_cast<std::size_t>(base + offset);
        return 0;
    };
    callbacks.tell_func = [](void* data) -> long { return static_cast<long>(static_cast<Source*>(data)->pos); };
    Decoded result;
    OggVorbis_File file;
    // If the stream cannot be opened, the result keeps ok false and zero fields.
    if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) != 0) return result;
    const vorbis_info* info = ov_info(&file, -1);
    result.channels = info->channels;
    result.rate = info->rate;
    result.totalFrames = ov_pcm_total(&file, -1);
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        // Asks for up to 4096 frames as planar floats, pcm[channel][frame]. A negative count is an
        // error: the samples read so far are kept but ok stays false. Zero means the end of the
        // stream.
        const long frames = ov_read_float(&file, &pcm, 4096, &section);
        if (frames < 0) {
            ov_clear(&file);
            return result;
        }
        if (frames == 0) break;
        // Interleaves the planar buffers frame by frame, channel after channel.
        for (long f = 0; f < frames; ++f)
            for (int c = 0; c < result.channels; ++c) result.samples.push_back(pcm[c][f]);
    }
    ov_clear(&file);
    result.ok = true;
    return result;
}

}  // namespace orvane::synth::test
