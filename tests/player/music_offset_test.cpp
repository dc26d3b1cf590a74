// Where the player's music restarts after a seek: whole sample frames only, so a seek never
// lands between the left and right samples (or the two bytes of one), and never past the end.
#include <gtest/gtest.h>

#include "platform/music_player.h"

namespace orvane {
namespace {

TEST(PlayerMusicOffset, WholeFramesWithinTheMusic) {
    const std::size_t length = 44100 * 4 * 10;  // 10 s of 16-bit stereo at 44,100 Hz
    const struct {
        double seconds;
        int frequency, frameBytes;
        std::size_t length, expected;
    } cases[] = {
        {0.0, 44100, 4, length, 0},
        {1.0, 44100, 4, length, 176400},
        {0.5, 44100, 4, length, 88200},
        {1.0 / 44100 * 2.5, 44100, 4, length, 8},  // 2.5 frames: the frame it is in
        {0.1, 48000, 8, 1000000, 38400},           // another device format
        {9.9999, 44100, 4, length, 1763980},       // frame 440995
        {11.0, 44100, 4, length, length},          // past the end: the end
        {1.0, 44100, 4, length + 3, 176400},       // a ragged tail
        {100.0, 44100, 4, length + 3, length},     // never into the ragged tail
        {-2.0, 44100, 4, length, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.seconds << " s at " << c.frequency << " Hz, " << c.frameBytes);
        const std::size_t at = musicByteOffset(c.seconds, c.frequency, c.frameBytes, c.length);
        EXPECT_EQ(at, c.expected);
        EXPECT_EQ(at % static_cast<std::size_t>(c.frameBytes), 0u);
    }
    EXPECT_EQ(musicByteOffset(1.0, 0, 4, length), 0u);  // no device format
}

}  // namespace
}  // namespace orvane
