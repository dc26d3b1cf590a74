// The camera's projection and view. The projection is reloaded only when the camera's fov
// changes, so on every other frame the 3D passes see the projection the previous frame's
// endScreenSpace left (fov x 4/3 at aspect 4/3), not the camera's own aspect.
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "camera/camera_node.h"
#include "scene/demo_math.h"

namespace orvane {

Vec3 rollUpVector(float rollDegrees) {
    const float r = degreesToRadians(rollDegrees);
    return {std::sin(r), std::cos(r), 0.0f};
}

void CameraNode::applyView() const {
    if (sceneState.cachedFov != fov) {
        sceneState.cachedFov = fov;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(static_cast<double>(fov * aspect), static_cast<double>(aspect), PERSPECTIVE_NEAR,
                       PERSPECTIVE_FAR);
        glMatrixMode(GL_MODELVIEW);
    }
    glLoadIdentity();
    const Vec3 up = rollUpVector(roll);
    gluLookAt(eye.x, eye.y, eye.z, target.x, target.y, target.z, up.x, up.y, up.z);
}

}  // namespace orvane
