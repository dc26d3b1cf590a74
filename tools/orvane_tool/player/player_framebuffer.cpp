/*
 * Builds and drives the player's offscreen frame through GL functions looked up at run time.
 * create fills the file-wide table fb with all ten entry points, then makes a framebuffer with
 * colour and depth renderbuffers and clears it. bind, clearToBlack, presentInto and the destructor
 * all call through that table, so they rely on create having filled it first. presentInto clears
 * the window's own framebuffer and blits the frame into it, leaving that framebuffer bound for the
 * overlay and the swap.
 */
#include "orvane_tool/player/player_framebuffer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "platform/display.h"

namespace orvane::tool {
namespace {

// One table for the whole program, shared by every PlayerFramebuffer and overwritten by each
// create.
struct FramebufferEntryPoints {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;
};
FramebufferEntryPoints fb;

// The core entry point, else the EXT one of the same signature.
template <typename Fn>
bool fetch(Fn& entry, const std::string& name) {
    // Tries the plain name and then the same name with "EXT" appended, e.g. "glBindFramebuffer"
    // then "glBindFramebufferEXT"; when both lookups fail the entry is left null.
    entry = reinterpret_cast<Fn>(platform::glProcAddress(name.c_str()));
    if (entry == nullptr) entry = reinterpret_cast<Fn>(platform::glProcAddress((name + "EXT").c_str()));
    return entry != nullptr;
}

// The && chain stops at the first function not found, so the entries after it are not looked up
// and create reports failure.
bool fetchAll() {
    return fetch(fb.genFramebuffers, "glGenFramebuffers") && fetch(fb.deleteFramebuffers, "glDeleteFramebuffers") &&
           fetch(fb.bindFramebuffer, "glBindFramebuffer") && fetch(fb.genRenderbuffers, "glGenRenderbuffers") &&
           fetch(fb.deleteRenderbuffers, "glDeleteRenderbuffers") && fetch(fb.bindRenderbuffer, "glBindRenderbuffer") &&
           fetch(fb.renderbufferStorage, "glRenderbufferStorage") &&
           fetch(fb.framebufferRenderbuffer, "glFramebufferRenderbuffer") &&
           fetch(fb.checkFramebufferStatus, "glCheckFramebufferStatus") &&
           fetch(fb.blitFramebuffer, "glBlitFramebuffer");
}

}  // namespace

// Only a frame whose framebuffer name was generated is deleted; the window's framebuffer is bound
// first so that it is the one current afterwards.
PlayerFramebuffer::~PlayerFramebuffer() {
    if (framebuffer != 0) {
        fb.bindFramebuffer(GL_FRAMEBUFFER, 0);
        fb.deleteFramebuffers(1, &framebuffer);
        fb.deleteRenderbuffers(1, &colour);
        fb.deleteRenderbuffers(1, &depth);
    }
}

bool PlayerFramebuffer::create(int width, int height, std::string& error) {
    if (!fetchAll()) {
        error = "the OpenGL driver has no framebuffer objects or blits";
        return false;
    }
    // The size is stored before the status check, so width() and height() report the requested
    // size even when create fails.
    width_ = width;
    height_ = height;
    fb.genFramebuffers(1, &framebuffer);
    fb.genRenderbuffers(1, &colour);
    fb.genRenderbuffers(1, &depth);
    fb.bindRenderbuffer(GL_RENDERBUFFER, colour);
    fb.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    fb.bindRenderbuffer(GL_RENDERBUFFER, depth);
    fb.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    fb.bindRenderbuffer(GL_RENDERBUFFER, 0);
    fb.bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    fb.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    fb.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    // The status is read while the new framebuffer is bound, and the window's framebuffer is bound
    // again straight after.
    const GLenum status = fb.checkFramebufferStatus(GL_FRAMEBUFFER);
    fb.bindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status == GL_FRAMEBUFFER_COMPLETE) {
        clearToBlack();  // what a frame without a camera shows until a scene draws
        // clearToBlack binds the frame, so the window's framebuffer is bound once more before
        // returning.
        fb.bindFramebuffer(GL_FRAMEBUFFER, 0);
        return true;
    }
    // The generated names are kept on failure; framebuffer is non-zero, so the destructor still
    // deletes them.
    error = "the OpenGL driver cannot render into a " + std::to_string(width) + "x" + std::to_string(height) +
            " framebuffer object";
    return false;
}

void PlayerFramebuffer::bind() const { fb.bindFramebuffer(GL_FRAMEBUFFER, framebuffer); }

void PlayerFramebuffer::clearToBlack() const {
    bind();
    // glClear honours the scissor test and the write masks, so they are opened up for a full
    // clear; the push and pop restore whatever the scene had set.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_ENABLE_BIT | GL_SCISSOR_BIT);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPopAttrib();
}

void PlayerFramebuffer::presentInto(const ScreenRect& at, int windowWidth, int windowHeight) const {
    // The viewport is saved too, because it is set to the whole window here and the scene's next
    // frame expects its own.
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT | GL_SCISSOR_BIT | GL_VIEWPORT_BIT);
    fb.bindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // An empty rectangle, which letterboxRect gives for a zero-sized window, skips the blit and
    // leaves the window plain black.
    if (at.width > 0 && at.height > 0) {
        // Only the read target is switched, since the draw target is still the window's. Example:
        // a 1024x768 frame in a 1920x1080 window gets at = {240, 0, 1440, 1080}, so the whole
        // frame is scaled with linear filtering into x 240..1680.
        fb.bindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        fb.blitFramebuffer(0, 0, width_, height_, at.x, at.y, at.x + at.width, at.y + at.height, GL_COLOR_BUFFER_BIT,
                           GL_LINEAR);
        // Both targets go back to the window's framebuffer, so the read binding no longer points
        // at the frame.
        fb.bindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glPopAttrib();
}

}  // namespace orvane::tool
