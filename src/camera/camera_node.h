// CameraNode: how the frame is seen and finished. Its operations set a look-at view with roll,
// the projection's fov and aspect, a sub-viewport, the clear colour, fog, glow, a background
// image and a fade colour; overlays, texts and ring blurs stay in its animOps and are drawn from
// there by the frame. Colours are RGBA floats 0..1; positions in scene units.
#pragma once

#include <array>
#include <cstdint>

#include "gl/screen_space.h"  // PERSPECTIVE_NEAR, PERSPECTIVE_FAR, cachedFov
#include "scene/scene_node.h"
#include "scene/scene_state.h"
#include "scene/vector_types.h"

namespace orvane {

inline constexpr std::int32_t FOG_MODE_OFF = -1;
inline constexpr std::uint32_t GLOW_ON = 4;  // bit of effectFlags

struct FogSettings {
    std::int32_t mode = FOG_MODE_OFF;  // FOG_MODE_OFF, or GL_LINEAR, GL_EXP, GL_EXP2
    float start = 0.1f;
    float end = 6.0f;
    float density = 0.5f;
    Rgba colour{0.5f, 0.5f, 0.5f, 1.0f};
};

struct ClearSettings {
    bool enabled = true;        // clear colour and depth at the start of the frame
    bool useFogColour = false;  // take the clear colour from fog.colour
    Rgba colour{0.0f, 0.0f, 0.0f, 1.0f};
};

struct GlowSettings {
    float spread = 6.0f;
    std::int32_t count = 4;
    Rgba colour{0.0f, 0.0f, 0.0f, 0.0f};
};

struct ViewportSettings {
    bool enabled = false;
    float x = 0.0f;  // percent of the screen
    float y = 0.0f;
    float width = 100.0f;
    float height = 100.0f;
};

// A textured screen rectangle: position and size as fractions of the screen.
struct OverlayRect {
    std::int32_t texture = -1;  // position in the texture list, -1 for none
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    Rgba colour{1.0f, 1.0f, 1.0f, 1.0f};  // modulates the texture; alpha drives the blend
};

// The fov for which applyView last loaded a projection (0 before the first); the screen-space
// routines' resetProjection reads it too. Per scene: sceneState.cachedFov.
inline float& cachedFov = sceneState.cachedFov;

// The look-at up vector for a roll in degrees: (sin r, cos r, 0) with r the roll in radians as
// a 32-bit float (pi taken as the float 3.14159).
Vec3 rollUpVector(float rollDegrees);

class CameraNode : public SceneNode {
public:
    void applyOp(Operation& op) override;
    void build() override { applyAnimOps(); }
    // Loads the camera's own projection (fov x aspect vertical degrees, aspect) only when fov
    // differs from cachedFov; otherwise the projection in force stays (the previous frame's
    // resetProjection). Then the look-at view on the model-view matrix.
    void applyView() const;

    Vec3 eye{};
    Vec3 target{0.0f, 0.0f, -10.0f};
    float roll = 0.0f;  // degrees; up is (sin roll, cos roll, 0)
    Rgba fadeColour{0.0f, 0.0f, 0.0f, 0.0f};
    std::uint32_t effectFlags = 0;
    FogSettings fog;
    ClearSettings frameClear;
    GlowSettings glow;
    OverlayRect background;
    ViewportSettings viewport;
    float fov = 70.0f;
    float aspect = 1.33f;
};

}  // namespace orvane
