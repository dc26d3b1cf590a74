// The debug build's GL error check: after every pass of a frame the frame asks GL for a pending
// error and, with the checks built in (ORVANE_GL_CHECKS, on by default in Debug builds), stops
// the program with the pass's name on stderr. In other builds the check is a call that returns
// at once (no glGetError), so the frame costs the same.
#pragma once

#include <GL/gl.h>

#include <string>

namespace orvane {

// Whether this build checks after every pass.
bool glChecksBuiltIn();

// The message for `error` found after `step`, a pass named with its article ("GL error 0x0502
// (GL_INVALID_OPERATION) after the mesh pass").
std::string glErrorMessage(GLenum error, const char* step);

// When `error` is not GL_NO_ERROR: prints glErrorMessage and aborts.
void failOnGlError(GLenum error, const char* step);

// After `step`: failOnGlError(glGetError(), step) in a checking build; nothing (not even the
// glGetError, which would stall the pipeline) otherwise.
void checkGlAfter(const char* step);

// Before a frame, in a checking build: errors the caller left pending are not a pass's, so they
// are taken off (every pending flag) and the first such report of the process is printed as a
// warning instead of stopping; the passes are then checked on their own.
void setAsideGlErrorsBefore(const char* step);

}  // namespace orvane
