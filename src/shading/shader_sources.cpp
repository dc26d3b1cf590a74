// The four built-in GLSL 1.10 programs, by shader kind, written against the fixed-function
// built-ins: front material colours, light 0's eye-space position, texture coordinate set 0.
// Samplers "tex0" (unit 0, the mesh's base texture) and "tex1" (unit 1, its second texture);
// the tangent basis arrives in "mTangent" and "mBinormal".
#include <array>

#include "shading/shader_program.h"

namespace orvane {
namespace {

// 1, per-pixel Phong lighting with a base texture. The diffuse term N.L is not clamped, and
// the light's own colours are not used.
constexpr const char* PHONG_VERTEX = R"(
varying vec3 view_vec;
varying vec3 norm_vec;
varying vec3 lit_vec;
void main() {
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
    vec3 P = (gl_ModelViewMatrix * gl_Vertex).xyz;
    view_vec = -P;
    norm_vec = gl_NormalMatrix * gl_Normal;
    lit_vec = gl_LightSource[0].position.xyz - P;
    gl_TexCoord[0] = gl_MultiTexCoord0;
}
)";
constexpr const char* PHONG_FRAGMENT = R"(
uniform sampler2D tex0;
varying vec3 view_vec;
varying vec3 norm_vec;
varying vec3 lit_vec;
void main() {
    vec3 N = normalize(norm_vec);
    vec3 L = normalize(lit_vec);
    vec3 V = normalize(view_vec);
    vec3 R = normalize(reflect(-L, N));
    vec4 base = texture2D(tex0, gl_TexCoord[0].st);
    vec3 colour = gl_FrontMaterial.ambient.rgb + base.rgb * dot(N, L) * gl_FrontMaterial.diffuse.rgb
                + pow(max(dot(R, V), 0.0), gl_FrontMaterial.shininess) * gl_FrontMaterial.specular.rgb;
    gl_FragColor = vec4(colour, base.a);
}
)";

// 2 and 3: view and light vectors in tangent space; g_viewVec points from the eye to the
// surface.
constexpr const char* TANGENT_VERTEX = R"(
attribute vec3 mTangent;
attribute vec3 mBinormal;
varying vec3 g_viewVec;
varying vec3 g_lightVec;
void main() {
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
    mat3 TBN = gl_NormalMatrix * mat3(mTangent, mBinormal, gl_Normal);
    vec3 P = (gl_ModelViewMatrix * gl_Vertex).xyz;
    g_viewVec = P * TBN;
    g_lightVec = (gl_LightSource[0].position.xyz - P) * TBN;
    gl_TexCoord[0] = gl_MultiTexCoord0;
}
)";

// 2, tangent-space normal mapping (tex1: normal in rgb, gloss in alpha) with a
// Fresnel-weighted highlight.
constexpr const char* BUMP_FRAGMENT = R"(
uniform sampler2D tex0;
uniform sampler2D tex1;
varying vec3 g_viewVec;
varying vec3 g_lightVec;
void main() {
    vec4 t2 = texture2D(tex1, gl_TexCoord[0].st);
    vec4 base = texture2D(tex0, gl_TexCoord[0].st);
    vec3 L = normalize(g_lightVec);
    vec3 V = normalize(g_viewVec);
    vec3 n = normalize(t2.rgb * 2.0 - 1.0);
    float d = dot(L, n);
    float s = pow(clamp(dot(reflect(V, n), L), 0.0, 1.0), gl_FrontMaterial.shininess) * t2.a;
    float f = pow(1.0 - dot(n, V), 5.0);
    vec3 colour = gl_FrontMaterial.ambient.rgb + base.rgb * gl_FrontMaterial.diffuse.rgb * d
                + gl_FrontMaterial.specular.rgb * s * f;
    gl_FragColor = vec4(colour, base.a);
}
)";

// 3, normal-mapped lighting with tex0 looked up by the tangent-space reflection vector's x, y.
constexpr const char* BUMP_REFLECT_FRAGMENT = R"(
uniform sampler2D tex0;
uniform sampler2D tex1;
varying vec3 g_viewVec;
varying vec3 g_lightVec;
void main() {
    vec4 t2 = texture2D(tex1, gl_TexCoord[0].st);
    vec3 L = normalize(g_lightVec);
    vec3 V = normalize(g_viewVec);
    vec3 n = normalize(t2.rgb * 2.0 - 1.0);
    vec3 r = reflect(V, n);
    vec4 base = texture2D(tex0, r.xy);
    float d = dot(L, n);
    float s = pow(clamp(dot(r, L), 0.0, 1.0), gl_FrontMaterial.shininess) * t2.a;
    vec3 colour = gl_FrontMaterial.ambient.rgb + base.rgb * gl_FrontMaterial.diffuse.rgb * d
                + gl_FrontMaterial.specular.rgb * s;
    gl_FragColor = vec4(colour, base.a);
}
)";

// 4, unlit normal-mapped reflection; g_viewVec points from the surface to the eye. Faces seen
// head-on become more transparent.
constexpr const char* REFLECT_ALPHA_VERTEX = R"(
attribute vec3 mTangent;
attribute vec3 mBinormal;
varying vec3 g_viewVec;
void main() {
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
    mat3 TBN = gl_NormalMatrix * mat3(mTangent, mBinormal, gl_Normal);
    vec4 P = gl_ModelViewMatrix * gl_Vertex;
    g_viewVec = (-P).xyz * TBN;
    gl_TexCoord[0] = gl_MultiTexCoord0;
}
)";
constexpr const char* REFLECT_ALPHA_FRAGMENT = R"(
uniform sampler2D tex0;
uniform sampler2D tex1;
varying vec3 g_viewVec;
void main() {
    vec3 V = normalize(g_viewVec);
    vec4 t2 = texture2D(tex1, gl_TexCoord[0].st);
    vec3 n = normalize(t2.rgb * 2.0 - 1.0);
    vec3 r = reflect(-V, n);
    vec4 colour = texture2D(tex0, r.xy);
    colour.a = (1.4 - dot(n, V)) * t2.a;
    gl_FragColor = colour;
}
)";

constexpr std::array<ShaderSourcePair, SHADER_KIND_COUNT> SOURCES = {{
    {nullptr, nullptr},
    {PHONG_VERTEX, PHONG_FRAGMENT},
    {TANGENT_VERTEX, BUMP_FRAGMENT},
    {TANGENT_VERTEX, BUMP_REFLECT_FRAGMENT},
    {REFLECT_ALPHA_VERTEX, REFLECT_ALPHA_FRAGMENT},
}};

}  // namespace

ShaderSourcePair shaderSources(int kind) {
    if (kind < 0 || kind >= SHADER_KIND_COUNT) return {};
    return SOURCES[static_cast<std::size_t>(kind)];
}

}  // namespace orvane
