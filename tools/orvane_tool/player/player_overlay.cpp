/*
 * Draws the overlay's lines in window pixels with the overlay's own bitmap font. create loads the
 * font from the overlay resource, or from an empty span when that resource is not found, and has
 * to run before draw. draw saves every attribute and both matrices and restores them at the end,
 * so the scene's GL state is the same afterwards.
 */
#include "orvane_tool/player/player_overlay.h"

#include <GL/gl.h>

#include "platform/resources.h"

namespace orvane::tool {

void PlayerOverlay::create() {
    font.create(platform::findResource(platform::RESOURCE_FONT_OVERLAY).value_or(std::span<const std::byte>{}),
                OVERLAY_GLYPH_HEIGHT);
}

void PlayerOverlay::draw(std::span<const OverlayLine> lines, int windowWidth, int windowHeight) const {
    if (lines.empty()) return;
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, windowWidth, 0.0, windowHeight, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, windowWidth, windowHeight);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_FOG);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // Example: three lines give 3 * 20 + 2 * 8 = 76 pixels, measured down from the window's top
    // edge.
    const int panelHeight = static_cast<int>(lines.size()) * OVERLAY_LINE_HEIGHT + 2 * OVERLAY_MARGIN;
    glColor4f(0.0f, 0.0f, 0.0f, 0.6f);
    glBegin(GL_QUADS);
    glVertex2i(0, windowHeight - panelHeight);
    glVertex2i(windowWidth, windowHeight - panelHeight);
    glVertex2i(windowWidth, windowHeight);
    glVertex2i(0, windowHeight);
    glEnd();

    // Baselines from the top down; the glyphs' descenders stay inside the line.
    float baseline = static_cast<float>(windowHeight - OVERLAY_MARGIN - OVERLAY_GLYPH_HEIGHT + 4);
    for (const OverlayLine& line : lines) {
        // Error lines are tinted red and all other lines are white; the colour is set again for
        // every line.
        if (line.error)
            glColor3f(1.0f, 0.45f, 0.4f);
        else
            glColor3f(1.0f, 1.0f, 1.0f);
        font.print(static_cast<float>(OVERLAY_MARGIN), baseline, line.text.c_str());
        baseline -= static_cast<float>(OVERLAY_LINE_HEIGHT);
    }

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
}

}  // namespace orvane::tool
