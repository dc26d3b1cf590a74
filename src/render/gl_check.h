// The debug build's GL error check: after every pass of a frame the frame asks GL for a pending
// error and, with the checks built in (ORVANE_GL_CHECKS, on by default in Debug builds), stops
// the program with the pass's name on stderr. Release builds compile the check to nothing, so
// the frame costs the same.
#pragma once

#include <GL/gl.h>

#include <string>

namespace orvane {

// Whether this build checks after every pass.
bool glChecksBuiltIn();

// The message for `error` found after the pass named `pass` ("GL error 0x0502
// (GL_INVALID_OPERATION) after the mesh pass").
std::string glErrorMessage(GLenum error, const char* pass);

// When `error` is not GL_NO_ERROR: prints glErrorMessage and aborts.
void failOnGlError(GLenum error, const char* pass);

// After the pass named `pass`: failOnGlError(glGetError(), pass) in a checking build; nothing
// (not even the glGetError, which would stall the pipeline) otherwise.
void checkGlAfter(const char* pass);

}  // namespace orvane
