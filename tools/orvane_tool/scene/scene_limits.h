// The runaway check of the commands that build a scene from a file (texture, mesh, render,
// sheet, capture, play): counts over their limits (scene_text/runaway_limits.h) and a worst
// frame over the frame-cost limits (scene_text/frame_cost.h), all far above anything real content
// uses. A scene over them is refused with the place and the limit: FILE:LINE:COLUMN where scene
// text wrote it (an included file's own name and line), or the record and operation of a binary
// script. `--no-limits` turns the check off for authors who mean it. The demo playing its own
// content is not checked.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>

#include "scene_text/scene_document.h"
#include "scene_text/scene_text.h"

namespace orvane::tool {

struct LimitBreach {
    NodeCategory category = NodeCategory::Texture;
    int record = 0;              // the record's position within its kind
    int list = -1;               // 0 anim, 1 build; -1: the record as a whole (a frame's cost)
    int operation = 0;           // the position in that list
    const void* item = nullptr;  // the record, operation or key in the document
    std::string message;         // "TEX_DOTS count=268435440 is over the limit of 262144 (...)"
};

// The first operation over a count limit, in script order, else the worst frame when it is over a
// frame-cost limit; none when the scene is within them. `pack` is what MESH_FILE reads.
std::optional<LimitBreach> findLimitBreach(const scenetext::SceneDocument& document, std::span<const std::byte> pack);

// "FILE:LINE:COLUMN: message" at the place `sources` (the compile of scene text) gives the item,
// else "PATH: texture 3, build operation 2: message" or "PATH: mesh 3: message"; both end with
// how to lift the limit.
std::string describeBreach(const std::string& path, const LimitBreach& breach, const scenetext::SourceMap* sources);

// Whether the check runs: on unless `--no-limits` was given (the dispatcher sets it).
bool sceneLimitsEnabled();
void setSceneLimitsEnabled(bool enabled);

// The check for a command: 0 when the scene passes or the limits are off, else prints the breach
// and returns 1. `sources` as for describeBreach.
int checkSceneLimits(const std::string& path, const scenetext::SceneDocument& document,
                     const scenetext::SourceMap* sources, std::span<const std::byte> pack, std::ostream& err);

}  // namespace orvane::tool
