/*
 * Formats and reports GL errors for the frame's per-pass checks. Without ORVANE_GL_CHECKS set, the
 * default of 0 makes checkGlAfter and setAsideGlErrorsBefore return at once, while glErrorMessage
 * and failOnGlError work in every build.
 */
#include "render/gl_check.h"

#include <cstdio>
#include <cstdlib>

// Set for this file alone by the top-level CMakeLists.txt (option ORVANE_GL_CHECKS).
#ifndef ORVANE_GL_CHECKS
#define ORVANE_GL_CHECKS 0
#endif

namespace orvane {
namespace {

// Any code outside these six, such as a framebuffer error, is named "unknown"; the hex code in the
// message still identifies it.
const char* errorName(GLenum error) {
    switch (error) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_STACK_OVERFLOW: return "GL_STACK_OVERFLOW";
    case GL_STACK_UNDERFLOW: return "GL_STACK_UNDERFLOW";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    default: return "unknown";
    }
}

}  // namespace

bool glChecksBuiltIn() { return ORVANE_GL_CHECKS != 0; }

std::string glErrorMessage(GLenum error, const char* step) {
    char code[16];
    // Zero-padded to four hex digits, so GL_INVALID_OPERATION prints as 0x0502.
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(error));
    return std::string("GL error ") + code + " (" + errorName(error) + ") after " + step;
}

void failOnGlError(GLenum error, const char* step) {
    if (error == GL_NO_ERROR) return;
    std::fprintf(stderr, "orvane: %s\n", glErrorMessage(error, step).c_str());
    std::abort();
}

void checkGlAfter(const char* step) {
    if (ORVANE_GL_CHECKS != 0) failOnGlError(glGetError(), step);
}

void setAsideGlErrorsBefore(const char* step) {
    if (ORVANE_GL_CHECKS == 0) return;
    static bool warned = false;
    // glGetError returns one flag per call, so the loop drains them all. Only the first message of
    // the whole process is printed; later ones are dropped silently.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        if (!warned) std::fprintf(stderr, "orvane: warning: %s\n", glErrorMessage(error, step).c_str());
        warned = true;
    }
}

}  // namespace orvane
