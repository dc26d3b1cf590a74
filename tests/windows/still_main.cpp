// orvane-still: one frame of the embedded demo at a time, for comparing the Windows build's
// pictures with the Linux tool's `render`. Built into the Windows tree beside orvane.exe, with the
// same resources; reaches the time like `orvane-tool render` (steps of 1/FPS s, fast-forwarded
// the same way) and writes the frame as a binary PPM (P6, top row first).
//
//   orvane-still TIME WIDTHxHEIGHT OUT.ppm
#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/scene_session.h"

namespace {

constexpr int FPS = 60;

bool writePpm(const char* path, int width, int height, const std::vector<unsigned char>& rgb) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    bool ok = true;
    for (int row = height - 1; row >= 0 && ok; --row)  // GL's rows are bottom first
        ok = std::fwrite(rgb.data() + static_cast<std::size_t>(row) * width * 3, 3, static_cast<std::size_t>(width),
                         file) == static_cast<std::size_t>(width);
    return std::fclose(file) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    int width = 0, height = 0;
    if (argc != 4 || std::sscanf(argv[2], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
        std::fputs("usage: orvane-still TIME WIDTHxHEIGHT OUT.ppm\n", stderr);
        return 2;
    }
    const double time = std::atof(argv[1]);
    std::string error;
    if (!orvane::openRenderContext(width, height, error)) {
        std::fprintf(stderr, "orvane-still: %s\n", error.c_str());
        return 1;
    }
    std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    {
        orvane::SceneSession session(orvane::embeddedContent());
        session.advanceTo(std::lround(time * FPS), 1.0f / FPS);  // as `render --time` reaches it
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    }
    orvane::closeRenderContext();
    if (!writePpm(argv[3], width, height, rgb)) {
        std::fprintf(stderr, "orvane-still: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
