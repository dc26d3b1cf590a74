// The build pass and its loading screen: every registered node built once, category by
// category in script order, with the progress bar redrawn before each build and at the end.
#pragma once

#include <array>
#include <functional>

#include "scene/scene_node.h"

namespace orvane {

struct ScreenPoint {
    int x = 0;
    int y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

// The loading screen's shapes in window pixels for a percentage 0..100: the slanted outline
// (a line loop) and the bar (bottom-left, bottom-right, top-right, top-left), laid out in a
// virtual 400 x 300 space scaled to the window and truncated toward zero.
struct ProgressGeometry {
    std::array<ScreenPoint, 4> outline;
    std::array<ScreenPoint, 4> bar;
};
ProgressGeometry progressGeometry(int percent, int width, int height);

// Draws the loading screen at `percent` as one complete frame: clear, outline, bar, swap.
void drawProgress(int percent);
// The same frame without the flush and swap, so a test can read it back.
void renderProgress(int percent);

// Builds every node of the registry; `total` is the record count of the script (the clock's
// record counts but is not built). `showProgress` is called with the percentage before each
// build and with 100 at the end. A texture's or mesh's build is its GL-free buildContent, then
// its upload; the tools build contents without OpenGL through buildContent alone.
void buildAll(NodeRegistry& registry, int total, const std::function<void(int)>& showProgress = drawProgress);

}  // namespace orvane
