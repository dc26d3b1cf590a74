// A scene held for offline work (rendering single frames, capture, the player): the content
// loaded and built once with the rendering context current, then driven by explicit time steps
// instead of the real-time clock.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>

#include "render/picture_deps.h"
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

    // ---- the fixed-step timeline ----
    // Frame 0 is the clock after its first step of 0 s, frame k after k further steps of dt:
    // the main loop at 1/dt frames per second, every step followed by a frame. Both functions
    // bring the session from the last frame they reached (none when fresh) to frame `target`
    // with the same dt, or to the frame whose step stops the clock if that comes first, and
    // leave that frame's picture in the back buffer. False when the clock has stopped.
    //
    // advanceTo draws only what the picture needs: a frame whose pixels a later frame reads
    // is drawn whole; every other one is drawn for its state alone, which costs little. The
    // result is byte for byte the picture of drawEveryFrameTo, the plain reference that draws
    // every frame whole with every pass. Call either repeatedly with rising targets; the clock
    // must not be moved otherwise in between (advance() does not count frames).
    bool advanceTo(long target, float dt);
    bool drawEveryFrameTo(long target, float dt);
    long frame() const { return frame_; }
    // The frames advanceTo has drawn (whole or in part) rather than only stepped.
    long framesDrawn() const { return framesDrawn_; }

    std::unique_ptr<NodeRegistry> registry;
    std::unique_ptr<ClockNode> clock;
    ScriptScan scan;
    PictureDeps deps;  // what reads earlier frames' pixels, from the built scene

private:
    // Steps to the next frame; false when the step stopped the clock.
    bool stepFrame(float dt);
    long frame_ = -1;
    long framesDrawn_ = 0;
};

// The frames of the fixed-step timeline at `fps` frames per second that the seconds from `from`
// up to (not including) `to` hold: the one rule for a capture's range, for the check that it
// holds a frame and for the frames rendered. Frame k stands for k / fps seconds (as render
// --time counts it) and is in the range when from <= k / fps < to, worked out in double
// precision with a millionth of a frame to spare, so decimals land on their frame (0.7 s at
// 10 fps is frame 7, though 0.7 x 10 is 7.000000000000001). Frames whose clock time
// (frameTime) would stop the clock are left out. `count` is 0 when the range holds none.
struct FrameRange {
    long first = 0;
    long count = 0;
};
FrameRange framesInRange(double from, double to, int fps);
// The clock's time at frame k (32-bit, summed step by step as the clock sums it).
float frameTime(long frame, float dt);

}  // namespace orvane
