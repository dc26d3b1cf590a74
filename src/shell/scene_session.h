// A scene held for offline work (rendering single frames, capture, the player): the content
// loaded and built once with the rendering context current, then driven by explicit time steps
// instead of the real-time clock.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>

#include "scene/clock_node.h"
#include "scene/script_reader.h"

namespace orvane {

// The three data resources of a demo.
struct SceneContent {
    std::span<const std::byte> script;
    std::span<const std::byte> pack;
    std::span<const std::byte> music;  // Ogg Vorbis; may be empty
};

// The content linked into this executable, if it has any (empty spans otherwise).
SceneContent embeddedContent();

// Opens a window of width x height and the rendering context (initGraphics). Without a display
// (no DISPLAY or WAYLAND_DISPLAY) it uses SDL's offscreen video driver, so tools work headless.
bool openRenderContext(int width, int height, std::string& error);
void closeRenderContext();

class SceneSession {
public:
    // Loads the script and builds every node as the demo's build pass does (without the loading
    // screen); the clock is started at time 0. The content must outlive the session.
    explicit SceneSession(const SceneContent& content);
    ~SceneSession();
    SceneSession(const SceneSession&) = delete;
    SceneSession& operator=(const SceneSession&) = delete;

    // One clock step of dt seconds, as the main loop's step with the measured time replaced.
    void advance(float dt) { clock->advance(*registry, dt); }
    // Draws the frame of the current time into the back buffer (no swap) and waits for it.
    void render();

    std::unique_ptr<NodeRegistry> registry;
    std::unique_ptr<ClockNode> clock;
    ScriptScan scan;
};

}  // namespace orvane
