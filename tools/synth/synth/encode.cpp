/*
 * Turns interleaved stereo floats into file bytes. encodeOggVorbis drives a VorbisEncoder that
 * owns the libvorbis and libogg state. The headers are flushed first. Chunks of samples are then
 * split into the analysis buffer, and drain turns finished blocks into packets and pages. A final
 * zero-length write marks the end before the last flush. appendPage adds every page to one byte
 * vector. wavBytes writes a 44-byte RIFF header and 16-bit little-endian samples through putLe.
 */
#include "synth/encode.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace orvane::synth {
namespace {

constexpr int ENCODE_CHUNK = 4096;         // frames handed to the encoder at a time
constexpr int STREAM_SERIAL = 0x4f52564e;  // "ORVN"

// A page is its header bytes followed by its body bytes.
void appendPage(const ogg_page& page, std::vector<std::byte>& out) {
    const auto* header = reinterpret_cast<const std::byte*>(page.header);
    const auto* body = reinterpret_cast<const std::byte*>(page.body);
    out.insert(out.end(), header, header + page.header_len);
    out.insert(out.end(), body, body + page.body_len);
}

// libvorbis's encoder state, released in reverse order of creation.
struct VorbisEncoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    // Set only once every init after vorbis_encode_init_vbr has run. The destructor clears dsp,
    // block and stream only in that case, because they are never initialised otherwise.
    bool ready = false;

    VorbisEncoder(int sampleRate, float quality) {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
        // An unsupported rate or quality leaves ready false. info and comment are already
        // initialised at this point, and the destructor still clears them.
        if (vorbis_encode_init_vbr(&info, 2, sampleRate, quality) != 0) return;
        vorbis_comment_add_tag(&comment, "TITLE", "Orvane");
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        ogg_stream_init(&stream, STREAM_SERIAL);
        ready = true;
    }
    ~VorbisEncoder() {
        if (ready) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    // A copy would clear the same libvorbis state twice.
    VorbisEncoder(const VorbisEncoder&) = delete;
    VorbisEncoder& operator=(const VorbisEncoder&) = delete;

    // Must be called once, before any audio, because the stream has to begin with the three header
    // packets.
    void writeHeaders(std::vector<std::byte>& out) {
        ogg_packet header, headerComment, headerCode;
        vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
        ogg_stream_packetin(&stream, &header);
        ogg_stream_packetin(&stream, &headerComment);
        ogg_stream_packetin(&stream, &headerCode);
        ogg_page page;
        while (ogg_stream_flush(&stream, &page) != 0) appendPage(page, out);  // audio starts on a new page
    }

    // Encodes what the analysis buffer holds and appends the finished pages.
    void drain(std::vector<std::byte>& out) {
        // blockout returns 1 while a block is ready. pageout releases only full pages and leaves
        // the remainder for a later drain or the final flush.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&stream, &page) != 0) appendPage(page, out);
            }
        }
    }
};

// Lowest byte first: putLe(out, 0x12345678, 2) appends 0x78 and then 0x56.
void putLe(std::vector<std::byte>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::byte>((value >> (8 * i)) & 0xffu));
}

}  // namespace

std::vector<std::byte> encodeOggVorbis(std::span<const float> interleaved, int sampleRate, float quality,
                                       const Progress& progress) {
    VorbisEncoder encoder(sampleRate, quality);
    // A refused setup gives an empty result.
    if (!encoder.ready) return {};
    std::vector<std::byte> out;
    encoder.writeHeaders(out);
    // An odd trailing float has no partner and is dropped.
    const std::size_t frames = interleaved.size() / 2;
    for (std::size_t at = 0; at < frames; at += ENCODE_CHUNK) {
        // 10,000 frames go in as chunks of 4096, 4096 and 1808.
        const int n = static_cast<int>(std::min<std::size_t>(ENCODE_CHUNK, frames - at));
        float** buffer = vorbis_analysis_buffer(&encoder.dsp, n);
        const float* source = interleaved.data() + at * 2;
        for (int i = 0; i < n; ++i) {
            buffer[0][i] = source[2 * i];
            buffer[1][i] = source[2 * i + 1];
        }
        vorbis_analysis_wrote(&encoder.dsp, n);
        encoder.drain(out);
        // Reported every sixteenth chunk (every 65,536 frames) as the fraction of frames before
        // this chunk.
        if (progress && (at / ENCODE_CHUNK) % 16 == 0) progress(static_cast<double>(at) / static_cast<double>(frames));
    }
    // Needed even for empty input, so that the encoder emits its final packets.
    vorbis_analysis_wrote(&encoder.dsp, 0);  // end of stream
    encoder.drain(out);
    ogg_page page;
    while (ogg_stream_flush(&encoder.stream, &page) != 0) appendPage(page, out);
    // The last report is exactly 1.0.
    if (progress) progress(1.0);
    return out;
}

std::vector<std::byte> wavBytes(std::span<const float> interleaved, int sampleRate) {
    // Two bytes per 16-bit sample: one second of 44,100 Hz stereo is 88,200 samples, or 176,400
    // bytes.
    const auto dataBytes = static_cast<std::uint32_t>(interleaved.size() * 2);
    std::vector<std::byte> out;
    out.reserve(44 + dataBytes);
    const auto tag = [&](const char* text) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::byte>(text[i]));
    };
    tag("RIFF");
    // The RIFF size counts everything after this field: 4 for WAVE, 24 for the fmt chunk, 8 for
    // the data header, then the data, which is 36 + dataBytes.
    putLe(out, 36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    putLe(out, 16, 4);  // format chunk size
    putLe(out, 1, 2);   // PCM
    putLe(out, 2, 2);   // channels
    putLe(out, static_cast<std::uint32_t>(sampleRate), 4);
    // 2 channels x 2 bytes = 4 bytes per frame.
    putLe(out, static_cast<std::uint32_t>(sampleRate) * 4, 4);  // bytes per second
    putLe(out, 4, 2);                                           // bytes per frame
    putLe(out, 16, 2);                                          // bits per sample
    tag("data");
    putLe(out, dataBytes, 4);
    for (const float sample : interleaved) {
        // Clamping first and scaling by 32767 maps -1 to -32767, never -32768. For example, 0.5
        // gives lround(16383.5) = 16384.
        const long value = std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
        // Going through int32 and keeping the low two bytes writes two's complement: -1 becomes
        // 0xFFFF.
        putLe(out, static_cast<std::uint32_t>(static_cast<std::int32_t>(value)), 2);
    }
    return out;
}

}  // namespace orvane::synth
