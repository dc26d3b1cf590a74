#include "orvane_tool/player/player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "gl/gl_context.h"
#include "orvane_tool/files/file_io.h"
#include "orvane_tool/player/player_letterbox.h"
#include "render/frame.h"
#include "scene/clock_node.h"

namespace orvane::tool {

Player::Player(const PlayerOptions& options) {
    std::string error;
    frameReady = frame.create(screenWidth, screenHeight, error);
    if (!frameReady) setupError = error + "; drawing straight into the window";
    overlay.create();
    if (options.scenePath.empty()) {
        embedded = embeddedContent();
        session = std::make_unique<SceneSession>(embedded);
        fastForward();
    } else {
        if (!options.musicPath.empty()) {
            if (auto bytes = readFileBytes(options.musicPath, error))
                files.music = std::move(*bytes);
            else
                setupError = options.musicPath + ": " + error;
        }
        source.emplace(options.scenePath, options.packPath);
        reload();
    }
    if (options.audio) {
        initAudio(music);
        loadMusic(music, source ? std::span<const std::byte>(files.music) : embedded.music);
        syncMusic();
    }
}

Player::~Player() {
    releaseAudio(music);
    session.reset();  // the scene's GL objects go before the frame buffer and the context
}

// ---- controls ----

void Player::togglePause() {
    const double before = timeline_.time();
    timeline_.togglePause();
    if (timeline_.time() != before) {  // resumed at the end: from the start again
        syncSession();
        syncMusic();
    } else if (timeline_.paused()) {
        pauseMusic(music);
    } else {
        resumeMusic(music);
    }
}

void Player::seek(double seconds) {
    timeline_.seek(seconds);
    syncSession();
    syncMusic();
}

void Player::toggleLoop() {
    const double before = timeline_.time();
    timeline_.toggleLoop();
    if (timeline_.time() != before) {
        syncSession();
        syncMusic();
    }
}

// A jump rebuilds the scene and fast-forwards it in steps of 1/SEEK_FPS s, so the picture after
// a seek is exactly what `render --time` draws for that time, whatever was played before
// (particles and every other per-frame state included); the fast-forward draws whole only the
// frames that picture reads.
void Player::syncSession() {
    if (!session) return;
    session.reset();  // the old nodes let go of their GL objects before the new build
    session = std::make_unique<SceneSession>(source ? files.view() : embedded);
    fastForward();
}

void Player::fastForward() {
    const float dt = static_cast<float>(1.0 / SEEK_FPS);
    long target = std::lround(timeline_.time() * SEEK_FPS);
    if (!(frameTime(target, dt) <= DEMO_END_TIME)) --target;  // the end itself, not the step past it
    if (frameReady) frame.bind();
    session->advanceTo(target, dt);
    frameDrawn = frameReady;  // in the frame buffer; a window's back buffer is drawn again
}

void Player::syncMusic() {
    playMusicFrom(music, timeline_.time());
    if (timeline_.paused()) pauseMusic(music);
}

// ---- time ----

void Player::tick(double realDt) {
    lastFrameSeconds = realDt;
    fpsSeconds += realDt;
    ++fpsFrames;
    if (fpsSeconds >= 0.5) {
        fps = fpsFrames / fpsSeconds;
        fpsSeconds = 0.0;
        fpsFrames = 0;
    }
    if (source) {
        pollTimer += realDt;
        if (pollTimer >= RELOAD_POLL_SECONDS) {
            pollTimer = 0.0;
            reloadIfChanged();
        }
    }
    const TimelineStep step = timeline_.tick(realDt);
    if (step.jumped) {
        syncSession();
        syncMusic();
    } else if (step.dt > 0.0 && session) {
        // The step that brings the float clock to the timeline's time, so the two never drift.
        session->advance(static_cast<float>(timeline_.time()) - session->clock->time);
        frameDrawn = false;  // the picture of the new time is still to be drawn
    }
}

// ---- reload ----

bool Player::reloadIfChanged() {
    if (!source || !source->changed()) return false;
    reload();
    return true;
}

void Player::reload() {
    if (!source) return;
    LoadedContent loaded;
    std::string error;
    if (!source->load(loaded, error)) {
        error_ = error;
        return;
    }
    loaded.music = std::move(files.music);  // read once; the decoded music came from these bytes
    session.reset();                        // the old scene's nodes let go of their GL objects before the new build
    files = std::move(loaded);
    session = std::make_unique<SceneSession>(files.view());
    error_.clear();
    if (!session->scan.complete)
        error_ = source->scenePath() + ": the script ends inside a record at byte " +
                 std::to_string(session->scan.stopOffset) + "; playing the records before it";
    fastForward();
}

// ---- drawing ----

void Player::render(int windowWidth, int windowHeight) {
    if (frameReady) {
        if (session) {
            frame.bind();
            if (!frameDrawn) renderFrame(*session->registry, *session->clock);
            frameDrawn = false;
        } else {
            frame.clearToBlack();
        }
        frame.presentInto(letterboxRect(frame.width(), frame.height(), windowWidth, windowHeight), windowWidth,
                          windowHeight);
    } else if (session) {
        renderFrame(*session->registry, *session->clock);
    }
    overlay.draw(overlayLines(), windowWidth, windowHeight);
}

std::vector<OverlayLine> Player::overlayLines() const {
    std::vector<OverlayLine> lines;
    for (const std::string* text : {&setupError, &error_}) {
        std::size_t start = 0;
        while (start < text->size()) {
            const std::size_t end = std::min(text->find('\n', start), text->size());
            lines.push_back({text->substr(start, end - start), true});
            start = end + 1;
        }
    }
    if (!overlayOn) return lines;
    char line[160];
    const std::string bar = files.tempo ? "  bar " + scenetext::formatBarBeat(timeline_.time(), *files.tempo) : "";
    std::snprintf(line, sizeof line, "time %.2f s%s  camera %d%s", timeline_.time(), bar.c_str(), cameraIndex(),
                  timeline_.paused() ? "  paused" : "");
    lines.push_back({line});
    if (timeline_.loopStart() || timeline_.loopEnd()) {
        auto mark = [](const std::optional<double>& t) {
            char text[32] = "-";
            if (t) std::snprintf(text, sizeof text, "%.2f", *t);
            return std::string(text);
        };
        lines.push_back({"loop " + mark(timeline_.loopStart()) + " to " + mark(timeline_.loopEnd()) +
                         (timeline_.looping() ? "  on" : "  off")});
    }
    std::snprintf(line, sizeof line, "frame %.1f ms  %.1f fps", lastFrameSeconds * 1e3, fps);
    lines.push_back({line});
    return lines;
}

}  // namespace orvane::tool
