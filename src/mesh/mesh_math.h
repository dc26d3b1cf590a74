// The 32-bit float vector arithmetic of the mesh operations. Every step is one float
// operation, rounded to float, in the order written; with -ffp-contract=off nothing is fused,
// so results are the same on every build.
#pragma once

#include <cmath>

#include "scene/demo_math.h"
#include "scene/vector_types.h"

namespace orvane::meshmath {

// The angle unit conversion and short pi of every node kind (scene/demo_math.h).
inline constexpr float PI = SHORT_PI;
using orvane::degreesToRadians;

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }

inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

inline Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// Unit length by multiplying with 1/length; a zero vector stays zero.
inline Vec3 normalize(Vec3 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (length == 0.0f) return v;
    return v * (1.0f / length);
}

// A 3x3 matrix of three rows, applied to row vectors: v' = v * M, v'[j] = sum_i v[i] * M[i][j].
struct Mat3 {
    Vec3 rows[3];
};

inline Vec3 operator*(Vec3 v, const Mat3& m) {
    const Vec3* r = m.rows;
    return {v.x * r[0].x + v.y * r[1].x + v.z * r[2].x, v.x * r[0].y + v.y * r[1].y + v.z * r[2].y,
            v.x * r[0].z + v.y * r[1].z + v.z * r[2].z};
}

}  // namespace orvane::meshmath
