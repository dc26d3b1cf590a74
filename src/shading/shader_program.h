// ShaderProgram: one mesh material's GLSL program, built from a pair of constant source texts.
//
// The texts are compared by address: setting the pair already held does nothing, so an
// operation applied every frame compiles once. Every GL call needs glslAvailable; without it
// no GL object is ever made. The handles are GL_ARB_shader_objects handles, 0 = none.
#pragma once

#include <GL/gl.h>

#include "shading/shader_kinds.h"

namespace orvane {

// The generic vertex attributes the programs read the mesh's tangent basis from.
inline constexpr GLuint SHADER_TANGENT_ATTRIBUTE = 10;   // "mTangent"
inline constexpr GLuint SHADER_BINORMAL_ATTRIBUTE = 11;  // "mBinormal"

struct ShaderSourcePair {
    const char* vertex = nullptr;  // NUL-terminated GLSL 1.10 text; none: no program
    const char* fragment = nullptr;
};

// The source pair of a shader kind 0..4 (kind 0: none, none).
ShaderSourcePair shaderSources(int kind);

struct ShaderProgram {
    GLuint programObject = 0;
    GLuint vertexShader = 0;
    GLuint fragmentShader = 0;
    const char* vertexSource = nullptr;
    const char* fragmentSource = nullptr;

    ShaderProgram() = default;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    ~ShaderProgram() { release(); }

    // Stores the pair and rebuilds, unless it is the pair already held (same addresses).
    void setSources(const char* vertex, const char* fragment);
    // Deletes the old objects and, with both texts set, compiles, links and uses the new
    // program (a non-empty compile log is shown in a "GLSL compile log" box).
    void rebuild();
    // Deletes the objects (only those that exist) and forgets the texts.
    void release();
    void use() const;
    static void useFixedFunction();
};

}  // namespace orvane
