/*
 * Defines the shared GL globals with their start-up values (a 640 x 480 window, no GLSL, geometry
 * drawn), plus a whole-entry search of an extension string and a texture-unit switch.
 */
#include "gl/gl_context.h"

namespace orvane {

GlEntryPoints glExt;
int screenWidth = 640;
int screenHeight = 480;
bool glslAvailable = false;
bool geometryDrawsOn = true;

bool hasExtension(const char* extensions, std::string_view name) {
    if (extensions == nullptr) return false;
    const std::string_view all(extensions);
    std::size_t at = 0;
    // Tests the name at each entry start; a match counts only if it ends at a space or at the
    // string's end, so a longer name that starts with it does not match.
    while (true) {
        if (all.compare(at, name.size(), name) == 0 && (at + name.size() == all.size() || all[at + name.size()] == ' '))
            return true;
        const std::size_t space = all.find(' ', at);
        if (space == std::string_view::npos) return false;
        at = space + 1;
    }
}

void setTextureUnits(bool unit0On, bool unit1On) {
    auto enable = [](bool on) { on ? glEnable(GL_TEXTURE_2D) : glDisable(GL_TEXTURE_2D); };
    // Unit 1 is set first so that unit 0 is left active, on both the client and server side.
    glExt.glClientActiveTextureARB(GL_TEXTURE1_ARB);
    glExt.glActiveTextureARB(GL_TEXTURE1_ARB);
    enable(unit1On);
    glExt.glClientActiveTextureARB(GL_TEXTURE0_ARB);
    glExt.glActiveTextureARB(GL_TEXTURE0_ARB);
    enable(unit0On);
}

}  // namespace orvane
