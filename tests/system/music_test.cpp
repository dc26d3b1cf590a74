// The music player with SDL's disk audio driver: what reaches the "device" is the decoded
// music, and a failing audio system changes nothing for the caller.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/embedded_resources.h"
#include "platform/music_player.h"
#include "platform/resources.h"

namespace orvane {
namespace {

// Reads the whole file into bytes; a file that cannot be opened gives an empty vector, which the
// size assertion below then fails on.
std::vector<std::byte> readAll(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return {reinterpret_cast<const std::byte*>(bytes.data()),
            reinterpret_cast<const std::byte*>(bytes.data()) + bytes.size()};
}

TEST(MusicPlayer, PlaysTheDecodedMusicToTheDevice) {
    const std::string output = ::testing::TempDir() + "orvane_music_test.raw";
    // The disk driver writes the mixed output to the file named by SDL_DISKAUDIOFILE instead of a
    // sound card, so both variables have to be set before initAudio opens the audio system.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    platform::registerResources(EMBEDDED_RESOURCES);
    const auto music = platform::findResource(platform::RESOURCE_MUSIC);
    ASSERT_TRUE(music.has_value());
    ASSERT_GT(music->size(), 1000u);

    MusicPlayer player;
    initAudio(player);
    ASSERT_TRUE(player.system);
    loadMusic(player, *music);
    ASSERT_NE(player.sound, nullptr);
    playMusic(player);
    EXPECT_GE(player.channel, 0);
    // The audio is mixed on SDL's own thread, so the test waits 1.5 s for the disk driver to write
    // that much of the music before releaseAudio stops it.
    SDL_Delay(1500);
    releaseAudio(player);
    EXPECT_FALSE(player.system);

    // 16-bit stereo samples: the music, not silence.
    const std::vector<std::byte> written = readAll(output.c_str());
    ASSERT_GT(written.size(), 44100u);
    int peak = 0;
    // Samples are signed 16-bit, low byte first: the bytes 0x10, 0xF0 make 0xF010, which is -4080.
    // Stereo channels are interleaved and are read here alike.
    for (std::size_t i = 0; i + 1 < written.size(); i += 2) {
        const auto sample = static_cast<std::int16_t>(static_cast<std::uint16_t>(written[i]) |
                                                      static_cast<std::uint16_t>(written[i + 1]) << 8);
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    // A peak above 3000, out of 32767, tells decoded music from silence.
    EXPECT_GT(peak, 3000);
    std::remove(output.c_str());
}

// An unknown driver leaves player.system false. loadMusic and playMusic are still called, even
// with zeroed bytes, and sound stays null without any error reaching the test.
TEST(MusicPlayer, AFailingAudioSystemIsIgnored) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    MusicPlayer player;
    initAudio(player);
    EXPECT_FALSE(player.system);
    const std::byte garbage[16]{};
    loadMusic(player, garbage);
    playMusic(player);
    EXPECT_EQ(player.sound, nullptr);
    releaseAudio(player);
}

}  // namespace
}  // namespace orvane
