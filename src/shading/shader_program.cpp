// ShaderProgram's GL side: compile, link and use a source pair; delete the objects.
#include "shading/shader_program.h"

#include <GL/glext.h>

#include <cstring>

#include "gl/gl_context.h"
#include "platform/display.h"

namespace orvane {
namespace {

constexpr GLsizei COMPILE_LOG_BYTES = 1024;

// A non-empty compile log (warnings included) is shown in a modal box; loading goes on.
void reportLog(GLuint object) {
    char log[COMPILE_LOG_BYTES] = {};
    GLsizei length = 0;
    glExt.glGetInfoLogARB(object, COMPILE_LOG_BYTES, &length, log);
    if (log[0] != '\0') platform::showMessageBox("GLSL compile log", log);
}

void deleteObject(GLuint& handle) {
    if (handle != 0) glExt.glDeleteObjectARB(handle);
    handle = 0;
}

void compile(GLuint shader, const char* source) {
    const auto length = static_cast<GLint>(std::strlen(source));
    glExt.glShaderSourceARB(shader, 1, &source, &length);
    glExt.glCompileShaderARB(shader);
    reportLog(shader);
}

}  // namespace

void ShaderProgram::setSources(const char* vertex, const char* fragment) {
    if (vertex == vertexSource && fragment == fragmentSource) return;
    vertexSource = vertex;
    fragmentSource = fragment;
    rebuild();
}

// Leaves the new program in use; link and validation results are not examined.
void ShaderProgram::rebuild() {
    if (!glslAvailable) return;
    deleteObject(fragmentShader);
    deleteObject(vertexShader);
    deleteObject(programObject);
    if (vertexSource == nullptr || fragmentSource == nullptr) return;
    programObject = glExt.glCreateProgramObjectARB();
    vertexShader = glExt.glCreateShaderObjectARB(GL_VERTEX_SHADER_ARB);
    fragmentShader = glExt.glCreateShaderObjectARB(GL_FRAGMENT_SHADER_ARB);
    glExt.glBindAttribLocationARB(programObject, SHADER_TANGENT_ATTRIBUTE, "mTangent");
    glExt.glBindAttribLocationARB(programObject, SHADER_BINORMAL_ATTRIBUTE, "mBinormal");
    compile(vertexShader, vertexSource);
    compile(fragmentShader, fragmentSource);
    glExt.glAttachObjectARB(programObject, vertexShader);
    glExt.glAttachObjectARB(programObject, fragmentShader);
    glExt.glLinkProgramARB(programObject);
    glExt.glValidateProgramARB(programObject);
    glExt.glUseProgramObjectARB(programObject);
    // In a program without one of the samplers the location is -1 and the call does nothing.
    glExt.glUniform1iARB(glExt.glGetUniformLocationARB(programObject, "tex0"), 0);
    glExt.glUniform1iARB(glExt.glGetUniformLocationARB(programObject, "tex1"), 1);
}

// Objects exist only where a context made them, so a program that never reached GL calls
// nothing here.
void ShaderProgram::release() {
    deleteObject(programObject);
    deleteObject(vertexShader);
    deleteObject(fragmentShader);
    fragmentSource = nullptr;
    vertexSource = nullptr;
}

void ShaderProgram::use() const { glExt.glUseProgramObjectARB(programObject); }

void ShaderProgram::useFixedFunction() { glExt.glUseProgramObjectARB(0); }

}  // namespace orvane
