// The runaway-count check of the commands that build a scene from a file (texture, mesh,
// render, sheet, capture, play): the limits (scene_text/runaway_limits.h, with their units) are
// far above anything real content uses; a scene over them is refused with FILE:LINE (scene
// text) or the record and operation (a binary script) and the limit. `--no-limits` turns the
// check off for authors who mean it. The demo playing its own content is not checked.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "scene_text/scene_document.h"

namespace orvane::tool {

struct LimitBreach {
    NodeCategory category = NodeCategory::Texture;
    int record = 0;          // the record's position within its kind
    bool animList = false;   // the first (anim) list, else the second (build)
    int operation = 0;       // the position in that list
    std::string message;     // "TEX_DOTS count=268435440 is over the limit of 262144 (...)"
};

// The first operation over a limit, in script order; none when the scene is within them.
std::optional<LimitBreach> findLimitBreach(const scenetext::SceneDocument& document);

// The line of the breaching operation in the scene text it was compiled from; 0 when not found.
int breachLine(std::string_view sceneText, const LimitBreach& breach);

// "PATH:LINE: message" for scene text (when `sceneText` is not empty), else "PATH: texture 3,
// build operation 2: message"; both end with how to lift the limit.
std::string describeBreach(const std::string& path, std::string_view sceneText, const LimitBreach& breach);

// Whether the check runs: on unless `--no-limits` was given (the dispatcher sets it).
bool sceneLimitsEnabled();
void setSceneLimitsEnabled(bool enabled);

// The check for a command: 0 when the scene passes or the limits are off, else prints the
// breach and returns 1. `sceneText` as for describeBreach.
int checkSceneLimits(const std::string& path, std::string_view sceneText, const scenetext::SceneDocument& document,
                     std::ostream& err);

}  // namespace orvane::tool
