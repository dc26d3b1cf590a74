// orvane-starter-music: writes a few seconds of Ogg Vorbis (44,100 Hz stereo) for the starter
// content: a slow chord with a soft attack and release, made at build time with libvorbisenc.
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

constexpr int SAMPLE_RATE = 44100;
constexpr int SECONDS = 4;

// Left and right samples, -1..1: an A minor chord whose notes drift apart across the stereo field.
std::vector<float> makeSamples() {
    // A3, C4, E4 and A4 in hertz.
    const double notes[] = {220.0, 261.63, 329.63, 440.0};
    const int frames = SAMPLE_RATE * SECONDS;
    std::vector<float> samples(static_cast<std::size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        // A 0.3 s linear fade-in multiplied by a 0.8 s linear fade-out: at t = 0.15 the envelope
        // is 0.5, and at t = 3.6 it is (4 - 3.6) / 0.8 = 0.5.
        const double envelope = std::min(1.0, t / 0.3) * std::min(1.0, (SECONDS - t) / 0.8);
        double left = 0.0, right = 0.0;
        for (int n = 0; n < 4; ++n) {
            const double v = std::sin(2.0 * std::numbers::pi * notes[n] * t) * 0.18;
            // Note n is weighted 1 - n/4 on the left and 0.25 + n/4 on the right, so the lowest
            // note sits left (1.0 / 0.25) and the highest right (0.25 / 1.0). Each side's weights
            // sum to 2.5, so with 0.18 per note a side peaks at 0.45.
            left += v * (1.0 - n / 4.0);
            right += v * (0.25 + n / 4.0);
        }
        samples[static_cast<std::size_t>(i) * 2] = static_cast<float>(left * envelope);
        samples[static_cast<std::size_t>(i) * 2 + 1] = static_cast<float>(right * envelope);
    }
    return samples;
}

// Writes every page the stream has ready. flush also forces out a partial page, which is needed
// after the headers and at the end; pageout releases only full pages. Returns false at the first
// short write.
bool writePages(ogg_stream_state& stream, FILE* out, bool flush) {
    ogg_page page;
    while ((flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) != 0)
        if (std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), out) !=
                static_cast<std::size_t>(page.header_len) ||
            std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), out) !=
                static_cast<std::size_t>(page.body_len))
            return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Only the exact form "-o FILE" is accepted.
    if (argc != 3 || std::strcmp(argv[1], "-o") != 0) {
        std::fprintf(stderr, "usage: orvane-starter-music -o MUSIC.ogg\n");
        // "--help" on its own exits 0; any other misuse exits 2.
        return argc == 2 && std::strcmp(argv[1], "--help") == 0 ? 0 : 2;
    }
    FILE* out = std::fopen(argv[2], "wb");
    if (out == nullptr) {
        std::perror(argv[2]);
        return 1;
    }
    vorbis_info info;
    vorbis_info_init(&info);
    // Two channels at SAMPLE_RATE, variable bit rate at quality 0.4.
    vorbis_encode_init_vbr(&info, 2, SAMPLE_RATE, 0.4f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", "Orvane starter");
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // A fixed serial rather than a varying one, so the stream does not differ between runs for
    // that reason.
    ogg_stream_init(&stream, 0x4f52564e);

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // The three header packets are flushed, so audio begins on a page of its own.
    bool ok = writePages(stream, out, true);

    const std::vector<float> samples = makeSamples();
    const int frames = static_cast<int>(samples.size() / 2);
    constexpr int CHUNK = 4096;
    // n is clamped at 0 once at passes the end. For 176,400 frames that is 43 full chunks, then
    // 272 frames on the 44th pass, and n = 0 on the 45th.
    for (int at = 0; ok; at += CHUNK) {
        const int n = std::max(0, std::min(CHUNK, frames - at));
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, n);
            for (int i = 0; i < n; ++i) {
                buffer[0][i] = samples[static_cast<std::size_t>(at + i) * 2];
                buffer[1][i] = samples[static_cast<std::size_t>(at + i) * 2 + 1];
            }
        }
        vorbis_analysis_wrote(&dsp, n);  // 0 marks the end of the stream
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            // Each packet is queued and any full pages are written; after a write failure ok stays
            // false and no more pages are written, but the encoder keeps draining.
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                ok = ok && writePages(stream, out, false);
            }
        }
        // The loop leaves only after the pass with n = 0 has drained the encoder's last blocks.
        if (n <= 0) break;
    }
    ok = ok && writePages(stream, out, true);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    // fclose's result counts, because buffered bytes are written at close.
    ok = std::fclose(out) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "orvane-starter-music: cannot write %s\n", argv[2]);
        // A failed write leaves no partial file behind.
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
