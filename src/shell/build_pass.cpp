/*
 * Draws the loading progress bar and builds every scene node in order while reporting how far it
 * has got. progressGeometry scales a 400 by 300 layout to the screen, renderProgress draws the
 * result, and drawProgress shows it on screen. buildAll calls its callback before each node's
 * build and once more at the end.
 */
#include "shell/build_pass.h"

#include <GL/gl.h>

#include "gl/gl_context.h"
#include "platform/display.h"
#include "scene/float_convert.h"

namespace orvane {

ProgressGeometry progressGeometry(int percent, int width, int height) {
    // Scale factors from the 400 by 300 layout; 800 wide gives sx = 2.
    const float sx = static_cast<float>(static_cast<double>(width) / 400.0);
    const float sy = static_cast<float>(static_cast<double>(height) / 300.0);
    // At 100 percent and 400 wide, 100 * 3.17 * 1 truncates to 317, so the bar's right end sits at
    // 43 + 317 = 360, the outline's edge.
    const int length = truncToInt32(static_cast<float>(percent) * 3.17f * sx);
    auto at = [&](float x, float y, int extraX = 0) {
        return ScreenPoint{truncToInt32(x * sx) + extraX, truncToInt32(y * sy)};
    };
    return ProgressGeometry{
        {at(40, 80), at(360, 80), at(370, 90), at(50, 90)},
        {at(43, 82), at(43, 82, length), at(50, 89, length), at(50, 89)},
    };
}

void drawProgress(int percent) {
    renderProgress(percent);
    // Flushed and swapped right away, since the build runs before any frame loop shows anything.
    glFlush();
    platform::swapBuffers();
}

void renderProgress(int percent) {
    const ProgressGeometry shapes = progressGeometry(percent, screenWidth, screenHeight);
    glViewport(0, 0, screenWidth, screenHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, screenWidth, 0, screenHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    setTextureUnits(false, false);
    if (glslAvailable) glExt.glUseProgramObjectARB(0);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);  // the blend function stays as it is

    glColor3ub(100, 80, 60);
    // The colour set above is not used by the clear; it is the colour of the outline loop.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBegin(GL_LINE_LOOP);
    for (const ScreenPoint& p : shapes.outline) glVertex2i(p.x, p.y);
    glEnd();

    // Dark grey along the bottom edge fading to orange along the top edge.
    glShadeModel(GL_SMOOTH);
    glBegin(GL_QUADS);
    glColor3ub(40, 40, 40);
    glVertex2i(shapes.bar[0].x, shapes.bar[0].y);
    glVertex2i(shapes.bar[1].x, shapes.bar[1].y);
    glColor3ub(255, 150, 100);
    glVertex2i(shapes.bar[2].x, shapes.bar[2].y);
    glVertex2i(shapes.bar[3].x, shapes.bar[3].y);
    glEnd();
}

void buildAll(NodeRegistry& registry, int total, const std::function<void(int)>& showProgress) {
    int k = 0;
    for (int c = 0; c < NODE_CATEGORY_COUNT; ++c)
        for (SceneNode& node : registry.list(static_cast<NodeCategory>(c))) {
            // The percentage counts nodes already built; with 4 nodes it reports 0, 25, 50 and 75,
            // and 100 after the loop. A total of 0 reports 0 and avoids dividing by zero.
            showProgress(total > 0 ? k * 100 / total : 0);
            node.build();
            ++k;
        }
    showProgress(100);
}

}  // namespace orvane
