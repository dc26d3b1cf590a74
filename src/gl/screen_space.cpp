/*
 * Switches fixed-function GL between a 2D pass in pixel units and the 3D perspective, and sends
 * textured quads. Call beginScreenSpace before a frame's 2D quads and endScreenSpace after them;
 * the latter restores lighting, depth test and resetProjection's perspective from
 * sceneState.cachedFov.
 */
#include "gl/screen_space.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "gl/gl_context.h"
#include "scene/scene_state.h"

namespace orvane {

void beginScreenSpace(int width, int height) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    // Depth test is off so 2D quads land in call order, whatever depth the 3D passes left behind.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
}

void endScreenSpace() {
    // Passing 0 selects sceneState.cachedFov.
    resetProjection(0.0f);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
}

void resetProjection(float fov) {
    if (fov == 0.0f) fov = sceneState.cachedFov;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The vertical angle is fov scaled by 4/3 in float before widening; for example, a fov of 45
    // gives 60 degrees.
    gluPerspective(static_cast<double>(fov * 4.0f / 3.0f), 4.0 / 3.0, PERSPECTIVE_NEAR, PERSPECTIVE_FAR);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void drawTexturedQuad(float x0, float y0, float x1, float y1) {
    if (!geometryDrawsOn) {
        glTexCoord2f(0.0f, 1.0f);  // texturedQuad's last corner
        return;
    }
    glBegin(GL_QUADS);
    texturedQuad(x0, y0, x1, y1);
    glEnd();
}

void drawScreenQuad(int width, int height) {
    drawTexturedQuad(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
}

void texturedQuad(float x0, float y0, float x1, float y1) {
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(x0, y0);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(x1, y0);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(x1, y1);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(x0, y1);
}

}  // namespace orvane
