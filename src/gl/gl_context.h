// The global rendering state every drawing subsystem reads: the window size, the extension
// entry points, whether GLSL is there, and the texture-unit switch.
//
// Core OpenGL 1.1 and GLU are called directly; everything an extension adds is called
// through `glExt`, filled by initGraphics. Names are the extension functions' own.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#include <string_view>

namespace orvane {

struct GlEntryPoints {
    // GL_ARB_multitexture
    PFNGLACTIVETEXTUREARBPROC glActiveTextureARB = nullptr;
    PFNGLCLIENTACTIVETEXTUREARBPROC glClientActiveTextureARB = nullptr;
    PFNGLMULTITEXCOORD2FARBPROC glMultiTexCoord2fARB = nullptr;
    // GL_ARB_vertex_buffer_object (and glDrawRangeElementsEXT, fetched alongside)
    PFNGLDELETEBUFFERSARBPROC glDeleteBuffersARB = nullptr;
    PFNGLGENBUFFERSARBPROC glGenBuffersARB = nullptr;
    PFNGLBINDBUFFERARBPROC glBindBufferARB = nullptr;
    PFNGLBUFFERDATAARBPROC glBufferDataARB = nullptr;
    PFNGLDRAWRANGEELEMENTSEXTPROC glDrawRangeElementsEXT = nullptr;
    // GL_ARB_shading_language_100 with the shader and program objects it needs
    PFNGLSHADERSOURCEARBPROC glShaderSourceARB = nullptr;
    PFNGLCREATESHADEROBJECTARBPROC glCreateShaderObjectARB = nullptr;
    PFNGLCREATEPROGRAMOBJECTARBPROC glCreateProgramObjectARB = nullptr;
    PFNGLDELETEOBJECTARBPROC glDeleteObjectARB = nullptr;
    PFNGLCOMPILESHADERARBPROC glCompileShaderARB = nullptr;
    PFNGLATTACHOBJECTARBPROC glAttachObjectARB = nullptr;
    PFNGLLINKPROGRAMARBPROC glLinkProgramARB = nullptr;
    PFNGLVALIDATEPROGRAMARBPROC glValidateProgramARB = nullptr;
    PFNGLUSEPROGRAMOBJECTARBPROC glUseProgramObjectARB = nullptr;
    PFNGLGETOBJECTPARAMETERIVARBPROC glGetObjectParameterivARB = nullptr;
    PFNGLGETUNIFORMLOCATIONARBPROC glGetUniformLocationARB = nullptr;
    PFNGLGETINFOLOGARBPROC glGetInfoLogARB = nullptr;
    PFNGLUNIFORM1IARBPROC glUniform1iARB = nullptr;
    PFNGLVERTEXATTRIBPOINTERARBPROC glVertexAttribPointerARB = nullptr;
    PFNGLENABLEVERTEXATTRIBARRAYARBPROC glEnableVertexAttribArrayARB = nullptr;
    PFNGLDISABLEVERTEXATTRIBARRAYARBPROC glDisableVertexAttribArrayARB = nullptr;
    PFNGLBINDATTRIBLOCATIONARBPROC glBindAttribLocationARB = nullptr;
};

extern GlEntryPoints glExt;

// The window size chosen at start-up, in pixels; fixed afterwards.
extern int screenWidth;
extern int screenHeight;

extern bool glslAvailable;  // GL_ARB_shading_language_100 and its entry points are there
// While false, meshes, particles and screen-space quads set every GL state their drawing sets
// but send no geometry: the frame runs passes no pixel shows (a skipped capture pass, a
// fast-forwarded frame) for their state alone.
extern bool geometryDrawsOn;

// Whether `extensions` (a GL_EXTENSIONS string) lists `name` as a whole entry.
bool hasExtension(const char* extensions, std::string_view name);

// 2D texturing on texture units 1 and 0; unit 0 is active afterwards.
void setTextureUnits(bool unit0On, bool unit1On);

}  // namespace orvane
