// Mesh operation types. Types 0-7 set node state (normally in animOps, re-applied every
// frame); the others build or modify the triangle arrays (normally in buildOps). Unlisted
// types do nothing. The mesh op word carries no operands besides the type and the flags.
#pragma once

#include <cstdint>

namespace orvane {

// State operations.
inline constexpr std::uint8_t MESH_TRANSFORM = 0;
inline constexpr std::uint8_t MESH_COLOURS = 1;
inline constexpr std::uint8_t MESH_TEXTURES = 2;
inline constexpr std::uint8_t MESH_RENDER_STATE = 3;
inline constexpr std::uint8_t MESH_INSTANCE = 4;
inline constexpr std::uint8_t MESH_COPIES = 5;
inline constexpr std::uint8_t MESH_SHADER = 6;
inline constexpr std::uint8_t MESH_PARENT = 7;
// Primitives, mesh files and 3D text: replace the arrays.
inline constexpr std::uint8_t MESH_GRID = 10;
inline constexpr std::uint8_t MESH_SPHERE = 12;
inline constexpr std::uint8_t MESH_TUBE = 13;
inline constexpr std::uint8_t MESH_TEXT = 15;
inline constexpr std::uint8_t MESH_FILE = 16;
// Modifiers: change the arrays in place.
inline constexpr std::uint8_t MESH_BAKE_TRANSFORM = 20;
inline constexpr std::uint8_t MESH_NORMALS = 21;
inline constexpr std::uint8_t MESH_TWIST = 22;
inline constexpr std::uint8_t MESH_UV_TRANSFORM = 24;
inline constexpr std::uint8_t MESH_DISPLACE = 25;

}  // namespace orvane
