// The finished-video check capture runs before it replaces anything: MP4 box tiling with its
// index, and a Matroska segment whose size was written.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "orvane_tool/video/video_container.h"

namespace orvane::tool {
namespace {

using Bytes = std::vector<std::byte>;

void put(Bytes& b, std::uint64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) b.push_back(static_cast<std::byte>((value >> (8 * i)) & 0xff));
}

// An MP4 box of `type` with `payload` bytes; `sizeField` overrides the size written (0 or 1).
Bytes box(const char* type, std::size_t payload, int sizeField = -1) {
    Bytes b;
    const bool large = sizeField == 1;
    const std::size_t size = payload + (large ? 16 : 8);
    put(b, sizeField < 0 ? size : static_cast<std::uint64_t>(sizeField), 4);
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::byte>(type[i]));
    if (large) put(b, size, 8);
    b.resize(b.size() + payload, std::byte{0x55});
    return b;
}

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

Bytes cut(Bytes b, std::size_t size) {
    b.resize(size);
    return b;
}

// EBML header (id 1A45DFA3, 2 bytes of payload), then a Segment (id 18538067) with an 8-byte
// size field holding `segmentSize` (all ones: unknown) and `payload` bytes.
Bytes matroska(std::uint64_t segmentSize, std::size_t payload) {
    Bytes b;
    put(b, 0x1A45DFA3, 4);
    put(b, 0x82, 1);  // size 2
    put(b, 0x4286, 2);
    put(b, 0x18538067, 4);
    put(b, 0x0100000000000000ull | segmentSize, 8);
    b.resize(b.size() + payload, std::byte{0x33});
    return b;
}

TEST(VideoContainer, FinishedFilesPassAndUnfinishedOnesAreNamed) {
    constexpr std::uint64_t UNKNOWN = 0x00FFFFFFFFFFFFFFull;
    struct Case {
        const char* what;
        Bytes file;
        VideoContainer container;
        bool complete;
    };
    const Case cases[] = {
        {"mp4 with its index at the end", join({box("ftyp", 24), box("mdat", 300), box("moov", 90)}),
         VideoContainer::Mp4, true},
        {"mp4 with a 64-bit box size and a last box to the end", join({box("ftyp", 24), box("mdat", 40, 1),
                                                                       box("moov", 20, 0)}),
         VideoContainer::Mp4, true},
        {"mp4 whose index was never written (full disk)", join({box("ftyp", 24), box("mdat", 300)}),
         VideoContainer::Mp4, false},
        {"mp4 cut inside its data", cut(join({box("ftyp", 24), box("mdat", 300), box("moov", 90)}), 200),
         VideoContainer::Mp4, false},
        {"mp4 cut inside a box header", join({box("ftyp", 24), box("moov", 8), Bytes(5, std::byte{0})}),
         VideoContainer::Mp4, false},
        {"empty file as mp4", {}, VideoContainer::Mp4, false},
        {"matroska with its segment size written", matroska(100, 100), VideoContainer::Matroska, true},
        {"matroska whose segment size is still unknown", matroska(UNKNOWN, 100), VideoContainer::Matroska, false},
        {"matroska shorter than its segment", matroska(100, 60), VideoContainer::Matroska, false},
        {"an mp4 read as matroska", join({box("ftyp", 24), box("moov", 8)}), VideoContainer::Matroska, false},
    };
    for (const Case& c : cases) {
        const std::string problem = videoContainerProblem(c.file, c.container);
        EXPECT_EQ(problem.empty(), c.complete) << c.what << ": " << problem;
    }
}

}  // namespace
}  // namespace orvane::tool
