// The OpenGL side of the particles: one additive, depth-tested but not depth-writing quad per
// particle, each turned to face the viewer.
#include <GL/gl.h>
#include <GL/glext.h>

#include "gl/gl_context.h"
#include "gl/screen_space.h"
#include "particles/particle_node.h"
#include "texture/texture_node.h"

namespace orvane {

void billboard() {
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    for (int i = 0; i < 12; ++i) m[i] = (i == 0 || i == 5 || i == 10) ? 1.0f : 0.0f;
    m[15] = 1.0f;
    glLoadMatrixf(m);
}

void ParticleNode::draw() {
    glPushMatrix();
    // The alpha function in force is used (the mesh pass leaves "greater than 0").
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glEnable(GL_ALPHA_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glRotatef(rotation.x, 1.0f, 0.0f, 0.0f);
    glRotatef(rotation.y, 0.0f, 1.0f, 0.0f);
    glRotatef(rotation.z, 0.0f, 0.0f, 1.0f);
    const float h = halfSize;
    if (!geometryDrawsOn) {  // state alone: the colour and texture coordinate the last quad leaves current
        if (!particles.empty()) {
            glColor4fv(particles.back().colour.data());
            glTexCoord2f(0.0f, 1.0f);  // texturedQuad's last corner
        }
        glDepthMask(GL_TRUE);
        glPopMatrix();
        return;
    }
    for (const Particle& p : particles) {
        glPushMatrix();
        glColor4fv(p.colour.data());
        glTranslatef(p.position.x, p.position.y, p.position.z);
        billboard();
        glBegin(GL_QUADS);
        texturedQuad(-h, -h, h, h);
        glEnd();
        glPopMatrix();
    }
    glDepthMask(GL_TRUE);
    glPopMatrix();
}

void ParticleNode::bindParticleTexture() const {
    glExt.glActiveTextureARB(GL_TEXTURE1_ARB);
    glDisable(GL_TEXTURE_2D);
    glExt.glActiveTextureARB(GL_TEXTURE0_ARB);
    if (texture == nullptr) {
        glDisable(GL_TEXTURE_2D);
        return;
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_2D);
    texture->bind();
}

}  // namespace orvane
