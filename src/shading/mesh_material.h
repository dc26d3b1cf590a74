// A mesh's material, and the mesh pass's three steps around a mesh's draw: its textures on
// units 0 and 1 (unit 1 sphere-mapped in the fixed-function pipeline, the normal map "tex1" in
// the GLSL programs), then its material, depth-write, transparency and program state, and
// afterwards the depth mask and program put back. Blend, alpha test, material and texture state
// stay as the mesh left them: the next mesh or pass sets what it needs.
#pragma once

#include <cstdint>

#include "scene/vector_types.h"
#include "shading/blend_mode.h"
#include "shading/shader_program.h"

namespace orvane {

class TextureNode;

// Surface description; a new record holds the defaults.
struct MeshMaterial {
    Rgba ambient{0.2f, 0.2f, 0.2f, 1.0f};
    Rgba diffuse{0.85f, 0.85f, 0.85f, 1.0f};
    Rgba specular{0.54f, 0.54f, 0.54f, 1.0f};
    float shininess = 20.0f;
    std::int32_t blendMode = SURFACE_OPAQUE;  // a MeshBlendMode, or any other number (shading/blend_mode.h)
    bool depthWrite = true;
    bool useShader = false;
    ShaderProgram program;
};

// Binds `base` to unit 0 and `second` (sphere-mapped) to unit 1; a null texture turns its
// unit's texturing off. Leaves unit 1 active.
void bindMeshTextures(const TextureNode* base, const TextureNode* second);
void applyMaterial(const MeshMaterial& material);
void restoreMaterial(const MeshMaterial& material);

}  // namespace orvane
