#include "shell/demo.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/allocator_tuning.h"
#include "platform/counter.h"
#include "platform/display.h"
#include "platform/music_player.h"
#include "platform/resources.h"
#include "render/frame.h"
#include "render/picture_deps.h"
#include "scene/scene_loader.h"
#include "scene/scene_state.h"
#include "shell/build_pass.h"
#include "shell/graphics.h"
#include "shell/node_factory.h"

namespace orvane {
namespace {

std::span<const std::byte> resource(int id) {
    return platform::findResource(id).value_or(std::span<const std::byte>{});
}

int fail(MusicPlayer& player, const std::string& why) {
    std::fprintf(stderr, "orvane: %s\n", why.c_str());
    platform::restoreDisplayMode();
    platform::closeDemoWindow();
    releaseAudio(player);
    return 1;
}

// Alternates between handling one pending window event and one clock step plus frame, with no
// frame limiter, until the clock stops (Escape, a close request, or the end of the timeline).
// The frame skips the pixels of its capture pass when nothing can read them (the scene's
// dependencies, worked out once after the build; the next frame's time is not known ahead in
// real time, so a mesh wearing the capture image at any later time counts).
void mainLoop(NodeRegistry& registry, ClockNode& clock) {
    const PictureDeps deps = analysePictureDeps(registry, clock);
    while (clock.running) {
        if (platform::escapePressed()) clock.stop();  // takes effect at the next test of the loop
        if (platform::pollEvent()) continue;
        clock.step(registry);
        renderFrame(registry, clock, {PictureArea::whole, captureMeshMayBeLiveFrom(deps, clock.time)});
        presentFrame();
    }
}

// With ORVANE_CLOCK_LOG set (to anything): one line on stderr when the clock starts, giving the
// host's raw monotonic clock (platform::timestampSeconds), for the test that times the music
// heard against the timeline.
void logClockStart() {
    if (std::getenv("ORVANE_CLOCK_LOG") == nullptr) return;
    std::fprintf(stderr, "orvane: clock started at %.6f s\n", platform::timestampSeconds());
    std::fflush(stderr);
}

}  // namespace

int runDemo(const DemoOptions& options) {
    platform::tuneAllocatorForGl();
    MusicPlayer player;

    platform::SetupChoice choice;
    if (options.choice) {
        choice = *options.choice;
    } else {
        const platform::SetupOutcome outcome = platform::runSetupDialog();
        if (!outcome.shown) return fail(player, "no display to show the setup dialog on (--size WxH skips it)");
        if (!outcome.choice) {
            releaseAudio(player);
            return 0;
        }
        choice = *outcome.choice;
    }
    screenWidth = choice.width;
    screenHeight = choice.height;

    std::string error;
    if (!platform::openDemoWindow(choice.width, choice.height, choice.fullscreen, error))
        return fail(player, "cannot open the window: " + error);
    if (!initGraphics(error)) {
        shutdownGraphics();
        return fail(player, error);
    }
    auto registry = std::make_unique<NodeRegistry>();
    // Mesh operations name textures and meshes in the registry and read the asset pack.
    sceneState.reset(registry.get(), resource(platform::RESOURCE_ASSET_PACK), frameResources.captureTexture.get());
    auto clock = std::make_unique<ClockNode>();
    const ScriptScan scan = loadScene(resource(platform::RESOURCE_SCENE_SCRIPT), *registry, *clock, makeSceneNode);
    buildAll(*registry, scan.recordCount);

    initAudio(player);
    loadMusic(player, resource(platform::RESOURCE_MUSIC));
    platform::sleepMilliseconds(20);
    playMusic(player);
    waitForMusicStart(player);  // the sound path's latency: the clock starts as the music is heard
    clock->start();
    logClockStart();

    mainLoop(*registry, *clock);

    // Shutdown: context (font, capture texture), clock, registry (category 5 down to 0, each
    // list from its last node), display mode and cursor, window. The music ends with the process.
    shutdownGraphics();
    clock.reset();
    sceneState.reset();
    registry.reset();
    platform::restoreDisplayMode();
    platform::closeDemoWindow();
    return 0;
}

}  // namespace orvane
