// The mid-size scene the frame, fast-forward and capture benchmarks draw: 40 lit, textured
// spheres of 3,072 triangles turning over the timeline, one fountain of 300 particles, and
// (with a capture reader) glow and a ring blur of 8 copies, which read the capture image.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "scene_text/scene_text.h"

namespace orvane::bench {

inline std::string midSizeScene(bool captureReader = true) {
    std::string text =
        "texture start=0 end=145 { build { TEX_PLASMA smooth freq_x=2 freq_y=3 red=200 green=120 blue=60 } }\n"
        "light start=0 end=145 { anim { LIGHT_POSITION x=320 y=320 z=640\n"
        "  LIGHT_COLOURS ambient_red=60 ambient_green=60 ambient_blue=60 diffuse_red=255 diffuse_green=255 "
        "diffuse_blue=255 specular_red=255 specular_green=255 specular_blue=255 } }\n";
    for (int i = 0; i < 40; ++i) {
        const int x = (i % 8 - 4) * 96 + 48, y = (i / 8 - 2) * 96;
        text += "mesh start=0 end=145 { anim {\n  MESH_TRANSFORM animated\n    key 0 smooth x=" + std::to_string(x) +
                " y=" + std::to_string(y) + "\n    key 145 smooth x=" + std::to_string(x) + " y=" + std::to_string(y) +
                " rot_y=720\n  MESH_TEXTURES base_texture=0 second_texture=-1\n"
                "} build { MESH_SPHERE around=48 pole_to_pole=32 radius=40\n  MESH_NORMALS smoothing=1 } }\n";
    }
    text +=
        "particles start=0 end=145 { anim {\n"
        "  PART_SHAPE count=300 speed=30 fade_rate=5 half_size=4 spread_x=64 spread_z=64 red=256 green=200 blue=100\n"
        "  PART_TEXTURE texture=0\n  PART_GRAVITY y=-10 scale=1 } }\n"
        "camera start=0 end=145 { anim {\n  CAM_VIEW eye_z=640\n  CAM_CLEAR clear=1 red=20 green=20 blue=40\n";
    if (captureReader)
        text +=
            "  CAM_GLOW spread=4 count=4 red=128 green=128 blue=128\n"
            "  CAM_RING_BLUR radius=6 copies=8 red=64 green=64 blue=64\n";
    text += "} }\nclock start=0 end=200 { anim { CLOCK_CAMERA } }\n";
    return text;
}

// The compiled scene script; empty with `error` set when the text does not compile.
inline std::vector<std::byte> compiledScene(const std::string& text, std::string& error) {
    const scenetext::CompileResult compiled = scenetext::compileSceneText(text);
    if (!compiled.ok) {
        error = compiled.error.message;
        return {};
    }
    return scenetext::writeSceneScript(compiled.document);
}

}  // namespace orvane::bench
