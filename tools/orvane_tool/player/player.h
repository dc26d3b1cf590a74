// The development player: a scene (or the demo linked into the tool) played on a timeline the
// author controls, with its music, live reload and an overlay. Driven by explicit calls, so the
// key loop (play_command.cpp) and the tests use the same entry points; needs the rendering
// context (openRenderContext) to be current for its whole life.
//
// Seeking sets the clock to the new time and re-runs its node updates there with no time
// passing; what keeps state from frame to frame (particles) carries on from its current state
// rather than being replayed from 0. Reload rebuilds the scene in a new SceneSession at the
// current time; a scene that fails to load keeps the previous one playing (or a black frame
// when none was built) and shows the error on the overlay.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orvane_tool/player/player_framebuffer.h"
#include "orvane_tool/player/player_overlay.h"
#include "orvane_tool/player/player_source.h"
#include "orvane_tool/player/player_timeline.h"
#include "platform/music_player.h"
#include "shell/scene_session.h"

namespace orvane::tool {

inline constexpr double SEEK_FPS = 60.0;            // the step of a seek's fast-forward, as render's default
inline constexpr double RELOAD_POLL_SECONDS = 0.5;  // how often tick looks at the files

struct PlayerOptions {
    std::string scenePath;  // empty: the demo linked into the tool (no reload)
    std::string packPath;   // may be empty
    std::string musicPath;  // may be empty; read once
    bool audio = false;     // open the audio device and play the music
};

class Player {
public:
    // Loads and builds the scene at time 0 into a frame of screenWidth x screenHeight. Errors
    // (no frame buffer, a scene that does not load) are kept in error(); the player still runs.
    explicit Player(const PlayerOptions& options);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    void togglePause();
    void seek(double seconds);  // clamped to 0..DEMO_END_TIME
    void seekBy(double seconds) { seek(timeline_.time() + seconds); }
    void restart() { seek(0.0); }
    void markLoopStart() { timeline_.markLoopStart(); }
    void markLoopEnd() { timeline_.markLoopEnd(); }
    void toggleLoop();
    void toggleOverlay() { overlayOn = !overlayOn; }

    // One frame of realDt seconds of wall time: the timeline moves the clock (unless paused), the
    // files are checked every RELOAD_POLL_SECONDS, and the overlay's timing figures are updated.
    void tick(double realDt);
    bool reloadIfChanged();  // reloads when the scene or pack changed on disk; true if it did
    void reload();

    // Draws the frame into the window's framebuffer (drawable size windowWidth x windowHeight),
    // letterboxed, then the overlay; no swap.
    void render(int windowWidth, int windowHeight);

    const PlayerTimeline& timeline() const { return timeline_; }
    double time() const { return timeline_.time(); }
    bool paused() const { return timeline_.paused(); }
    bool hasScene() const { return session != nullptr; }
    int cameraIndex() const { return session ? session->clock->cameraIndex : -1; }
    const std::string& error() const { return error_; }  // the scene's last load error, or empty
    std::vector<OverlayLine> overlayLines() const;       // what the overlay shows now

private:
    void syncSession();  // the scene rebuilt and fast-forwarded to the timeline's time
    void fastForward();  // the session, fresh, brought to the timeline's time
    void syncMusic();    // the music restarted at the timeline's time, paused with it
    void build(LoadedContent loaded);

    PlayerTimeline timeline_;
    std::optional<PlayerSource> source;  // empty for the demo linked in
    LoadedContent files;                 // what the session plays (its content must outlive it)
    SceneContent embedded;               // the linked-in demo's content, when no source
    std::unique_ptr<SceneSession> session;
    PlayerFramebuffer frame;
    bool frameReady = false;
    bool frameDrawn = false;  // the fast-forward left the current time's picture in the frame
    PlayerOverlay overlay;
    bool overlayOn = false;
    MusicPlayer music;
    std::string error_;      // the scene's load error
    std::string setupError;  // the frame buffer's or the music file's
    double pollTimer = 0.0;
    // Timing figures for the overlay: the last frame's wall time, and frames per second counted
    // over about half a second.
    double lastFrameSeconds = 0.0, fps = 0.0, fpsSeconds = 0.0;
    int fpsFrames = 0;
};

}  // namespace orvane::tool
