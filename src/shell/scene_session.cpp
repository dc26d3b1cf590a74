#include "shell/scene_session.h"

#include <GL/gl.h>

#include <cstdlib>

#include "camera/camera_node.h"
#include "particles/particle_node.h"
#include "platform/display.h"
#include "platform/resources.h"
#include "render/frame.h"
#include "scene/active_registry.h"
#include "scene/scene_loader.h"
#include "shell/build_pass.h"
#include "shell/graphics.h"
#include "shell/node_factory.h"
#include "texture/asset_pack.h"
#include "texture/texture_work.h"

namespace orvane {

SceneContent embeddedContent() {
    auto get = [](int id) { return platform::findResource(id).value_or(std::span<const std::byte>{}); };
    return {get(platform::RESOURCE_SCENE_SCRIPT), get(platform::RESOURCE_ASSET_PACK), get(platform::RESOURCE_MUSIC)};
}

bool openRenderContext(int width, int height, std::string& error) {
    platform::preferOffscreenWithoutDisplay();
    screenWidth = width;
    screenHeight = height;
    if (!platform::openDemoWindow(width, height, false, error)) return false;
    if (initGraphics(error)) return true;
    closeRenderContext();
    return false;
}

void closeRenderContext() {
    shutdownGraphics();
    platform::closeDemoWindow();
}

SceneSession::SceneSession(const SceneContent& content)
    : registry(std::make_unique<NodeRegistry>()), clock(std::make_unique<ClockNode>()) {
    setAssetPack(content.pack);
    // Every session starts the texture working state and the particle random numbers as the
    // demo's start does, so two sessions in one process (a reload) build and draw the same.
    resetTextureWork();
    particleSeed = PARTICLE_SEED_START;
    cachedFov = 0.0f;  // the first frame loads the camera's own projection, as at start-up
    setActiveRegistry(registry.get());  // operations name textures and meshes by position
    scan = loadScene(content.script, *registry, *clock, makeSceneNode);
    buildAll(*registry, scan.recordCount, [](int) {});
    clock->start();
}

SceneSession::~SceneSession() {
    setActiveRegistry(nullptr);
    clock.reset();  // as the demo's shutdown: the clock, then the registry
    registry.reset();
}

void SceneSession::render() {
    renderFrame(*registry, *clock);
    glFinish();
}

}  // namespace orvane
