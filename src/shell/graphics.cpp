/*
 * Creates the OpenGL context for an open window and makes it ready to draw. It checks the driver's
 * extension string, loads the needed entry points into glExt, sets the fixed-function start state,
 * and creates the frame resources. The glyph size of those resources follows screenWidth, so
 * screenWidth must be set before initGraphics runs. shutdownGraphics undoes this in reverse: it
 * detaches the scene state from the capture texture, destroys the frame resources, then destroys
 * the context.
 */
#include "shell/graphics.h"

#include <string>

#include "platform/display.h"
#include "platform/resources.h"
#include "scene/scene_state.h"

namespace orvane {

namespace {

// Fn is deduced from the entry's own pointer type, so the untyped address is cast straight to it;
// a null result is stored as it is.
template <typename Fn>
void fetch(Fn& entry, const char* name) {
    entry = reinterpret_cast<Fn>(platform::glProcAddress(name));
}

}  // namespace

// The extension steps in their order: the four required ones fail start-up when missing; the
// shading language only decides glslAvailable. A fetched entry point that comes back null is
// not checked, as the extension's presence promises it.
bool initExtensions(const char* extensions, std::string& error) {
    // Each required check returns at its first miss, so `error` names only that one extension.
    auto require = [&](const char* name) {
        if (hasExtension(extensions, name)) return true;
        error = std::string("the OpenGL driver lacks the extension ") + name;
        return false;
    };
    GlEntryPoints& e = glExt;
    if (!require("GL_ARB_multitexture")) return false;
    fetch(e.glActiveTextureARB, "glActiveTextureARB");
    fetch(e.glClientActiveTextureARB, "glClientActiveTextureARB");
    fetch(e.glMultiTexCoord2fARB, "glMultiTexCoord2fARB");
    // The cube map extension has no entry points to fetch; only its presence is checked.
    if (!require("GL_ARB_texture_cube_map")) return false;
    if (!require("GL_ARB_vertex_buffer_object")) return false;
    fetch(e.glDeleteBuffersARB, "glDeleteBuffersARB");
    fetch(e.glGenBuffersARB, "glGenBuffersARB");
    fetch(e.glBindBufferARB, "glBindBufferARB");
    fetch(e.glBufferDataARB, "glBufferDataARB");
    fetch(e.glDrawRangeElementsEXT, "glDrawRangeElementsEXT");
    if (!require("GL_EXT_separate_specular_color")) return false;
    // Resetting first means a later call whose string lacks the shading language leaves
    // glslAvailable false; it turns true only after every shader entry point is fetched.
    glslAvailable = false;
    if (hasExtension(extensions, "GL_ARB_shading_language_100")) {
        fetch(e.glShaderSourceARB, "glShaderSourceARB");
        fetch(e.glCreateShaderObjectARB, "glCreateShaderObjectARB");
        fetch(e.glCreateProgramObjectARB, "glCreateProgramObjectARB");
        fetch(e.glDeleteObjectARB, "glDeleteObjectARB");
        fetch(e.glCompileShaderARB, "glCompileShaderARB");
        fetch(e.glAttachObjectARB, "glAttachObjectARB");
        fetch(e.glLinkProgramARB, "glLinkProgramARB");
        fetch(e.glValidateProgramARB, "glValidateProgramARB");
        fetch(e.glUseProgramObjectARB, "glUseProgramObjectARB");
        fetch(e.glGetObjectParameterivARB, "glGetObjectParameterivARB");
        fetch(e.glGetUniformLocationARB, "glGetUniformLocationARB");
        fetch(e.glGetInfoLogARB, "glGetInfoLogARB");
        fetch(e.glUniform1iARB, "glUniform1iARB");
        fetch(e.glVertexAttribPointerARB, "glVertexAttribPointerARB");
        fetch(e.glEnableVertexAttribArrayARB, "glEnableVertexAttribArrayARB");
        fetch(e.glDisableVertexAttribArrayARB, "glDisableVertexAttribArrayARB");
        fetch(e.glBindAttribLocationARB, "glBindAttribLocationARB");
        glslAvailable = true;
    }
    return true;
}

namespace {

void setInitialState() {
    glClearColor(0.9f, 0.87f, 0.86f, 1.0f);  // a warm light grey
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glHint(GL_FOG_HINT, GL_DONT_CARE);
    // The depth function is set even though depth testing starts off, so any pass that enables the
    // test gets LEQUAL.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
}

}  // namespace

bool initGraphics(std::string& error) {
    if (!platform::createGlContext(error)) {
        error = "cannot create the OpenGL context: " + error;
        return false;
    }
    // glGetString needs the context just created to be current; it returns unsigned bytes, hence
    // the cast.
    if (!initExtensions(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), error)) return false;
    setInitialState();

    // Glyph height follows the screen width: 64 pixels at 640, 80 at 800, 102 at 1024.
    const int glyphHeight = static_cast<int>(static_cast<float>(screenWidth) / 640.0f * 64.0f);
    // A missing font resource is passed as an empty span rather than failing start-up.
    createFrameResources(platform::findResource(platform::RESOURCE_FONT_OVERLAY).value_or(std::span<const std::byte>{}),
                         glyphHeight);
    return true;
}

void shutdownGraphics() {
    // A scene still started must not keep naming the capture texture that goes now.
    sceneState.meshCaptureTexture = nullptr;
    destroyFrameResources();
    platform::destroyGlContext();
}

}  // namespace orvane
