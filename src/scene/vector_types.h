// Small value types shared by the node kinds.
#pragma once

#include <array>

namespace orvane {

// Three 32-bit floats: a position, direction or scale in scene units.
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// Red, green, blue, alpha as 32-bit floats, 0..1.
using Rgba = std::array<float, 4>;

}  // namespace orvane
