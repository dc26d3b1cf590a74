// Runaway counts: a scene of a few bytes can ask for two billion dots or a grid of sixteen
// million vertices, and a build or frame that never ends or exhausts memory. The commands that
// build a scene from a file (texture, mesh, render, capture) check it first against the limits
// below, chosen far above anything real content uses (the demo's largest: a 32x16 sphere, 300
// particles, 6 ring-blur copies, 4 glow copies), and refuse a scene over them with FILE:LINE
// (scene text) or the record and operation (a binary script) and the limit. `--no-limits`
// turns the check off for authors who mean it. The demo playing its own content is not checked.
//
//   operation      parameter      limit       what it counts
//   TEX_DOTS       count          262,144     x8 dots drawn per operation (2,097,152 dots)
//   MESH_COPIES    count          1,024       copies of the mesh drawn per frame
//   MESH_GRID      columns, rows  512         segments (vertices grow with their product)
//   MESH_SPHERE    around, pole   512         segments
//   MESH_TUBE      around, along  512         segments
//   CAM_GLOW       count          256         full-screen copies drawn per frame
//   CAM_RING_BLUR  copies         256         full-screen copies drawn per frame
//   PART_SHAPE     count          100,000     particles of one system, updated every frame
//
// Counts are read as the engine reads them (truncated to a 32-bit integer; NaN and negative
// counts draw nothing and pass). An animated operation's key values are checked too.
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
