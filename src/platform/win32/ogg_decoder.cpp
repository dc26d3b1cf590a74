/*
 * Decodes an Ogg Vorbis stream held in memory to interleaved 16-bit PCM by feeding libvorbisfile
 * through callbacks over a MemoryStream cursor. ov_open_callbacks reads the headers through
 * readStream, seekStream and tellStream. ov_read then pulls decoded bytes until the end of the
 * stream or an error. The result replaces `sound` only when some samples came out.
 */
#include "platform/win32/ogg_decoder.h"

#define OV_EXCLUDE_STATIC_CALLBACKS  // the header's unused stdio callback tables
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace orvane::platform {
namespace {

// Reading the stream from memory for libvorbisfile, never past its end.
struct MemoryStream {
    std::span<const std::byte> data;
    std::size_t at = 0;
};

size_t readStream(void* out, size_t size, size_t count, void* source) {
    auto& s = *static_cast<MemoryStream*>(source);
    if (size == 0) return 0;
    // Copies whole items only: with size 4, count 10 and 6 bytes left, n is 4 and 1 item is
    // returned.
    const std::size_t n = std::min(size * count, s.data.size() - s.at) / size * size;
    std::memcpy(out, s.data.data() + s.at, n);
    s.at += n;
    return n / size;
}

int seekStream(void* source, ogg_int64_t offset, int whence) {
    auto& s = *static_cast<MemoryStream*>(source);
    const auto size = static_cast<ogg_int64_t>(s.data.size());
    const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s.at) : size;
    // A seek before the start or past the end returns -1 and leaves the position unchanged.
    if (base + offset < 0 || base + offset > size) return -1;
    s.at = static_cast<std::size_t>(base + offset);
    return 0;
}

long tellStream(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->at); }

}  // namespace

bool decodeOggVorbis(std::span<const std::byte> data, DecodedSound& sound) {
    MemoryStream stream{data, 0};
    OggVorbis_File file;
    // No close callback is given, since the stream is a local over borrowed bytes.
    const ov_callbacks callbacks = {readStream, seekStream, nullptr, tellStream};
    if (ov_open_callbacks(&stream, &file, nullptr, 0, callbacks) != 0) return false;
    DecodedSound decoded;
    const vorbis_info* info = ov_info(&file, -1);
    decoded.frequency = static_cast<int>(info->rate);
    decoded.channels = info->channels;
    char block[16384];
    int section = 0;
    while (true) {
        const long n = ov_read(&file, block, sizeof block, 0, 2, 1, &section);  // little-endian, 16-bit, signed
        if (n <= 0) break;                                                      // the end, or a damaged page
        decoded.samples.insert(decoded.samples.end(), block, block + n);
    }
    ov_clear(&file);
    // ov_clear has already run, so the decoder is freed whichever way this returns.
    if (decoded.samples.empty()) return false;
    sound = std::move(decoded);
    return true;
}

}  // namespace orvane::platform
