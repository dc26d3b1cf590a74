// orvane-glyphs: the glyph data the platform layer gives for the demo's two embedded faces, one
// line per character, for comparing the Windows build's GDI glyphs with the Linux FreeType ones
// (tests/windows/demo_wine_test.cpp prints the same lines on Linux).
//
//   orvane-glyphs PIXEL-HEIGHT OUT.txt
#include <cstdio>
#include <cstdlib>

#include "platform/resources.h"
#include "tests/windows/glyph_lines.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: orvane-glyphs PIXEL-HEIGHT OUT.txt\n", stderr);
        return 2;
    }
    namespace p = orvane::platform;
    const auto overlay = p::findResource(p::RESOURCE_FONT_OVERLAY), text3d = p::findResource(p::RESOURCE_FONT_TEXT_3D);
    if (!overlay || !text3d) {
        std::fputs("orvane-glyphs: the font resources are missing\n", stderr);
        return 1;
    }
    std::FILE* out = std::fopen(argv[2], "wb");  // binary: the same line ends as on Linux
    if (out == nullptr) return 1;
    std::fputs(orvane::glyphLines(*overlay, *text3d, std::atoi(argv[1])).c_str(), out);
    return std::fclose(out) == 0 ? 0 : 1;
}
