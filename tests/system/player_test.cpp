// The development player driven headless (Mesa under SDL's offscreen driver): seeking, pause,
// loops and reload change what the next frame shows, read back from the window's pixels; the
// frame is scaled into the window with bars; a scene that does not compile shows its error on
// the overlay over the previous frame; the music follows seek and pause.
//
// The scene is a camera whose clear colour's red runs linearly from 0 at 0 s to 255 at 20 s
// (12.75 per second), so a pixel's red tells the time the frame shows.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL_mixer.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "orvane_tool/player/player.h"
#include "platform/embedded_resources.h"
#include "platform/resources.h"
#include "shell/scene_session.h"

namespace orvane::player_test {
namespace {

using tool::PlayerOptions;
using tool::RELOAD_POLL_SECONDS;

namespace fs = std::filesystem;

constexpr int FRAME_W = 64, FRAME_H = 48;

constexpr const char* RED_SCENE = R"(
camera start=0 end=145 {
  anim {
    CAM_CLEAR animated clear=1
      key 0  clear=1
      key 20 clear=1 red=255
  }
}
clock start=0 end=200 { anim { CLOCK_CAMERA } }
)";

// The same timing on blue.
constexpr const char* BLUE_SCENE = R"(
camera start=0 end=145 {
  anim {
    CAM_CLEAR animated clear=1
      key 0  clear=1
      key 20 clear=1 blue=255
  }
}
clock start=0 end=200 { anim { CLOCK_CAMERA } }
)";

constexpr const char* BROKEN_SCENE = R"(
camera start=0 end=145 {
  anim {
    CAM_NO_SUCH_OPERATION clear=1
  }
}
)";

using Rgb = std::array<int, 3>;

Rgb pixelAt(int x, int y) {
    unsigned char p[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2]};
}

class Player : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        platform::registerResources(EMBEDDED_RESOURCES);
        std::string error;
        ready = openRenderContext(FRAME_W, FRAME_H, error);
        ASSERT_TRUE(ready) << error;
    }
    static void TearDownTestSuite() {
        if (ready) closeRenderContext();
    }

    void SetUp() override {
        ASSERT_TRUE(ready);
        std::string pattern = (fs::path(::testing::TempDir()) / "orvane_player_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        scene = dir / "scene.txt";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Writes the scene with a modification time no earlier write had, so a change is seen even
    // within the file system's timestamp granularity.
    void writeScene(const char* text) {
        std::ofstream(scene, std::ios::binary) << text;
        static int generation = 0;
        fs::last_write_time(scene, fs::file_time_type::clock::now() + std::chrono::seconds(++generation));
    }

    PlayerOptions options() const { return {scene.string(), "", "", false}; }

    // The centre of the frame after drawing it into the whole window.
    static Rgb frameColour(tool::Player& player) {
        player.render(FRAME_W, FRAME_H);
        return pixelAt(FRAME_W / 2, 2);  // low in the window, clear of the overlay's panel at the top
    }

    static void expectRedAt(tool::Player& player, double seconds) {
        const Rgb c = frameColour(player);
        EXPECT_NEAR(c[0], 12.75 * seconds, 1.5) << "at " << seconds << " s";
        EXPECT_EQ(c[1], 0);
        EXPECT_EQ(c[2], 0);
    }

    static inline bool ready = false;
    fs::path dir, scene;
};

TEST_F(Player, SeekPauseAndRestartChangeTheNextFrame) {
    writeScene(RED_SCENE);
    tool::Player player(options());
    ASSERT_TRUE(player.hasScene()) << player.error();
    EXPECT_EQ(player.cameraIndex(), 0);
    expectRedAt(player, 0.0);

    for (int i = 0; i < 8; ++i) player.tick(0.25);  // played to 2 s
    EXPECT_DOUBLE_EQ(player.time(), 2.0);
    expectRedAt(player, 2.0);

    player.togglePause();
    player.tick(3.0);
    EXPECT_TRUE(player.paused());
    expectRedAt(player, 2.0);  // paused: the same frame

    player.seek(8.0);  // seeking while paused shows the new time and stays paused
    EXPECT_TRUE(player.paused());
    expectRedAt(player, 8.0);
    player.seekBy(-1.0);
    expectRedAt(player, 7.0);

    player.togglePause();
    player.tick(0.5);
    expectRedAt(player, 7.5);

    player.seekBy(-10.0);  // clamped at 0
    EXPECT_EQ(player.time(), 0.0);
    expectRedAt(player, 0.0);
    player.seek(16.0);
    player.restart();
    expectRedAt(player, 0.0);
    player.seek(1000.0);
    EXPECT_EQ(player.time(), 145.0);
    player.tick(1.0);  // at the end: stays there, paused
    EXPECT_EQ(player.time(), 145.0);
    EXPECT_TRUE(player.paused());
}

TEST_F(Player, LoopReturnsToTheMarkedStart) {
    writeScene(RED_SCENE);
    tool::Player player(options());
    player.seek(4.0);
    player.markLoopStart();
    player.seek(6.0);
    player.markLoopEnd();
    player.seek(12.0);
    player.toggleLoop();  // outside the range: to its start
    expectRedAt(player, 4.0);
    player.tick(1.0);
    expectRedAt(player, 5.0);
    player.tick(1.5);  // past the end: back to the start
    EXPECT_EQ(player.time(), 4.0);
    expectRedAt(player, 4.0);
}

TEST_F(Player, FrameIsScaledIntoTheWindowWithBars) {
    writeScene(RED_SCENE);
    tool::Player player(options());
    player.seek(20.0);  // full red
    const Rgb red = frameColour(player);
    ASSERT_GT(red[0], 200);
    // A window as wide as the frame but half as tall: the frame at half size, bars left and right.
    player.render(FRAME_W, FRAME_H / 2);
    EXPECT_EQ(pixelAt(8, 12), (Rgb{0, 0, 0}));
    EXPECT_EQ(pixelAt(32, 12), red);
    EXPECT_EQ(pixelAt(56, 12), (Rgb{0, 0, 0}));
    // Half as wide and as tall: the frame at half size, bars at the top and bottom.
    player.render(FRAME_W / 2, FRAME_H);
    EXPECT_EQ(pixelAt(16, 4), (Rgb{0, 0, 0}));
    EXPECT_EQ(pixelAt(16, 24), red);
    EXPECT_EQ(pixelAt(16, 44), (Rgb{0, 0, 0}));
}

TEST_F(Player, ReloadRebuildsTheChangedSceneAtTheSameTime) {
    writeScene(RED_SCENE);
    tool::Player player(options());
    player.seek(8.0);
    expectRedAt(player, 8.0);
    EXPECT_FALSE(player.reloadIfChanged());  // nothing changed yet

    writeScene(BLUE_SCENE);
    // tick finds the change on its own once the poll interval has passed.
    player.tick(RELOAD_POLL_SECONDS);
    EXPECT_TRUE(player.error().empty()) << player.error();
    EXPECT_NEAR(player.time(), 8.5, 1e-9);
    Rgb c = frameColour(player);
    EXPECT_EQ(c[0], 0);
    EXPECT_NEAR(c[2], 12.75 * 8.5, 1.5);

    writeScene(RED_SCENE);
    EXPECT_TRUE(player.reloadIfChanged());
    EXPECT_FALSE(player.reloadIfChanged());
    expectRedAt(player, 8.5);
}

TEST_F(Player, ASceneThatDoesNotCompileKeepsThePreviousFrameAndShowsTheError) {
    writeScene(RED_SCENE);
    tool::Player player(options());
    player.seek(16.0);
    player.render(FRAME_W, FRAME_H);
    const Rgb topBefore = pixelAt(2, FRAME_H - 2);

    writeScene(BROKEN_SCENE);
    EXPECT_TRUE(player.reloadIfChanged());
    EXPECT_NE(player.error().find(scene.string() + ":4:"), std::string::npos) << player.error();
    EXPECT_TRUE(player.hasScene());
    const auto lines = player.overlayLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines[0].error);
    EXPECT_EQ(lines[0].text, player.error());

    expectRedAt(player, 16.0);  // the previous scene plays on under the overlay
    const Rgb topAfter = pixelAt(2, FRAME_H - 2);
    EXPECT_LT(topAfter[0], topBefore[0] / 2) << "the overlay's dark panel over the frame's top";
    player.tick(1.0);
    expectRedAt(player, 17.0);
    EXPECT_FALSE(player.reloadIfChanged());  // the broken file is not retried until it changes

    writeScene(BLUE_SCENE);
    EXPECT_TRUE(player.reloadIfChanged());
    EXPECT_TRUE(player.error().empty()) << player.error();
    EXPECT_TRUE(player.overlayLines().empty());
    EXPECT_NEAR(frameColour(player)[2], 12.75 * 17.0, 1.5);
}

TEST_F(Player, StartsOnABlackFrameWhenTheFirstLoadFails) {
    writeScene(BROKEN_SCENE);
    tool::Player player(options());
    EXPECT_FALSE(player.hasScene());
    EXPECT_FALSE(player.error().empty());
    player.tick(0.5);
    player.seek(4.0);
    EXPECT_EQ(frameColour(player), (Rgb{0, 0, 0}));

    writeScene(RED_SCENE);
    EXPECT_TRUE(player.reloadIfChanged());
    EXPECT_TRUE(player.hasScene());
    expectRedAt(player, 4.0);

    fs::remove(scene);  // a vanished file is a load error too
    EXPECT_TRUE(player.reloadIfChanged());
    EXPECT_NE(player.error().find(scene.string()), std::string::npos) << player.error();
    expectRedAt(player, 4.0);
}

// A reload that asks for a runaway count is refused like a compile error, naming the line.
TEST_F(Player, ASceneOverTheRunawayLimitsIsRefusedOnReload) {
    writeScene(RED_SCENE);
    tool::Player player(options());
    player.seek(8.0);
    writeScene("texture { build {\n  TEX_DOTS count=268435440\n} }\n");
    EXPECT_TRUE(player.reloadIfChanged());
    EXPECT_NE(player.error().find(scene.string() + ":2: TEX_DOTS"), std::string::npos) << player.error();
    EXPECT_NE(player.error().find("--no-limits"), std::string::npos) << player.error();
    expectRedAt(player, 8.0);  // the previous scene plays on
}

// The music at the player's controls: a seek plays the decoded samples from the new time's
// sample frame, pause and resume act on that channel, a seek past the music's end is silent.
TEST_F(Player, MusicFollowsSeekAndPause) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::registerResources(EMBEDDED_RESOURCES);
    const auto bytes = platform::findResource(platform::RESOURCE_MUSIC);
    ASSERT_TRUE(bytes.has_value());
    MusicPlayer music;
    initAudio(music);
    ASSERT_TRUE(music.system);
    loadMusic(music, *bytes);
    ASSERT_NE(music.sound, nullptr);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
    const std::size_t frameBytes = static_cast<std::size_t>(channels) * SDL_AUDIO_BITSIZE(format) / 8;

    playMusicFrom(music, 10.0);
    ASSERT_NE(music.view, nullptr);
    ASSERT_GE(music.channel, 0);
    EXPECT_EQ(music.view->abuf, music.sound->abuf + 10 * frequency * frameBytes);
    EXPECT_EQ(music.view->alen, music.sound->alen - 10 * frequency * frameBytes);
    EXPECT_TRUE(Mix_Playing(music.channel));
    pauseMusic(music);
    EXPECT_TRUE(Mix_Paused(music.channel));
    resumeMusic(music);
    EXPECT_FALSE(Mix_Paused(music.channel));

    const int previous = music.channel;
    playMusicFrom(music, 2.5);  // the earlier view is halted and replaced
    EXPECT_EQ(music.view->abuf, music.sound->abuf + static_cast<std::size_t>(2.5 * frequency) * frameBytes);
    EXPECT_TRUE(Mix_Playing(music.channel));
    if (music.channel != previous) {
        EXPECT_FALSE(Mix_Playing(previous));
    }

    playMusicFrom(music, 1e6);  // past the end
    EXPECT_EQ(music.view, nullptr);
    EXPECT_EQ(music.channel, -1);
    releaseAudio(music);
}

}  // namespace
}  // namespace orvane::player_test
