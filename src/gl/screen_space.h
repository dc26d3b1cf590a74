// Switching between the 3D state and the screen-space (pixel) state of a frame.
//
// Screen space: an orthographic projection with pixel units, origin at the lower-left corner
// and y up, identity model-view, lighting and depth test off, 2D texturing and blending on.
// Leaving it loads resetProjection's perspective, which every next frame's 3D passes see unless
// the camera's fov changes (then applyView loads the camera's own).
#pragma once

namespace orvane {

// Near and far planes of every perspective projection; the near plane is the 32-bit 0.01
// widened to double (0.009999999776482582).
inline constexpr double PERSPECTIVE_NEAR = static_cast<double>(0.01f);
inline constexpr double PERSPECTIVE_FAR = 100.0;

// The ortho projection spans a screen of width x height pixels.
void beginScreenSpace(int width, int height);
void endScreenSpace();
// The perspective of fov x 4/3 vertical degrees at aspect 4/3 (never the camera's aspect); a
// fov of exactly 0 means sceneState.cachedFov. Leaves the model-view matrix at identity.
void resetProjection(float fov);
// One texturedQuad between glBegin and glEnd. With geometry off (geometryDrawsOn false: a
// frame drawn for its state alone) nothing is sent but the texture coordinate its last corner
// leaves current.
void drawTexturedQuad(float x0, float y0, float x1, float y1);
// One quad over the whole screen, (0, 0) to (width, height), texture coordinates 0..1.
void drawScreenQuad(int width, int height);
// The four corners of the rectangle (x0, y0) to (x1, y1) in the plane z = 0, counter-clockwise
// from (x0, y0), with the whole texture on it (0, 0) to (1, 1); between glBegin (GL_QUADS) and
// glEnd. Every quad of the frame is drawn with it.
void texturedQuad(float x0, float y0, float x1, float y1);

}  // namespace orvane
