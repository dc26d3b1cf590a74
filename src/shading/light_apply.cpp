// The OpenGL side of one light: its slot's light enabled and sent (the frame's light pass in
// render/light_pass.cpp calls it for every filled slot).
#include <GL/gl.h>

#include "shading/light_node.h"

namespace orvane {

void LightNode::applyLight() const {
    const GLenum light = static_cast<GLenum>(GL_LIGHT0 + glLight);
    glEnable(light);
    glLightfv(light, GL_AMBIENT, ambient.data());
    glLightfv(light, GL_DIFFUSE, diffuse.data());
    glLightfv(light, GL_SPECULAR, specular.data());
    glLightfv(light, GL_POSITION, position.data());
}

}  // namespace orvane
