/*
 * Sets a mesh's OpenGL state before it is drawn and puts part of it back afterwards.
 * bindMeshTextures runs first and fills texture units 0 and 1, then applyMaterial sets material
 * colours, depth writes, blending and the program. restoreMaterial runs after the draw and resets
 * only the depth mask and the program.
 */
#include "shading/mesh_material.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "gl/gl_context.h"
#include "shading/blend_mode.h"
#include "texture/texture_node.h"

namespace orvane {
namespace {

// Unit 0 reads the mesh's own texture coordinates; unit 1 generates sphere-map coordinates.
void bindUnit(const TextureNode* texture, bool sphereMapped) {
    // Only GL_TEXTURE_2D is turned off here; the texture-coordinate generation state set by an
    // earlier mesh stays as it was.
    if (texture == nullptr) {
        glDisable(GL_TEXTURE_2D);
        return;
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    if (sphereMapped) {
        // The mode travels as a float (9218.0), as the float entry point takes it.
        glTexGenf(GL_S, GL_TEXTURE_GEN_MODE, static_cast<GLfloat>(GL_SPHERE_MAP));
        glTexGenf(GL_T, GL_TEXTURE_GEN_MODE, static_cast<GLfloat>(GL_SPHERE_MAP));
        glEnable(GL_TEXTURE_GEN_S);
        glEnable(GL_TEXTURE_GEN_T);
    } else {
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
    }
    glEnable(GL_TEXTURE_2D);
    texture->bind();
}

}  // namespace

void bindMeshTextures(const TextureNode* base, const TextureNode* second) {
    // The unit is selected first because the env, texgen and enable calls in bindUnit act on the
    // active unit.
    glExt.glActiveTextureARB(GL_TEXTURE0_ARB);
    bindUnit(base, false);
    glExt.glActiveTextureARB(GL_TEXTURE1_ARB);
    bindUnit(second, true);
}

void applyMaterial(const MeshMaterial& material) {
    glMaterialfv(GL_FRONT, GL_AMBIENT, material.ambient.data());
    glMaterialfv(GL_FRONT, GL_DIFFUSE, material.diffuse.data());
    glMaterialfv(GL_FRONT, GL_SPECULAR, material.specular.data());
    glMaterialfv(GL_FRONT, GL_SHININESS, &material.shininess);
    // Depth writes can be off for one mesh; restoreMaterial turns them back on.
    glDepthMask(material.depthWrite ? GL_TRUE : GL_FALSE);
    switch (material.blendMode) {
    case SURFACE_OPAQUE:
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
        break;
    case SURFACE_ALPHA_TEST:
        glDisable(GL_BLEND);
        glAlphaFunc(GL_GREATER, 0.0f);
        glEnable(GL_ALPHA_TEST);
        break;
    case SURFACE_ALPHA_BLEND:
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glAlphaFunc(GL_GREATER, 0.0f);
        glEnable(GL_ALPHA_TEST);
        glEnable(GL_BLEND);
        break;
    // A mode such as 3 changes nothing here, so the mesh draws with the previous mesh's blend and
    // alpha-test settings.
    default: break;  // other modes inherit the previous mesh's blend and alpha-test state
    }
    // Program calls are skipped entirely without GLSL, so useShader has no effect there.
    if (glslAvailable) {
        if (material.useShader)
            material.program.use();
        else
            ShaderProgram::useFixedFunction();
    }
}

// Blend and alpha test are left set; the next applyMaterial or pass sets them again.
void restoreMaterial(const MeshMaterial& /*material*/) {
    glDepthMask(GL_TRUE);
    if (glslAvailable) ShaderProgram::useFixedFunction();
}

}  // namespace orvane
