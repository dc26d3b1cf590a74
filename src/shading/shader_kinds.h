// The shader kinds of MESH_SHADER (shader_sources.cpp holds their programs); kind 0 is the
// fixed-function pipeline.
#pragma once

namespace orvane {

inline constexpr int SHADER_NONE = 0;
inline constexpr int SHADER_PHONG = 1;
inline constexpr int SHADER_BUMP = 2;
inline constexpr int SHADER_BUMP_REFLECT = 3;
inline constexpr int SHADER_REFLECT_ALPHA = 4;
inline constexpr int SHADER_KIND_COUNT = 5;

}  // namespace orvane
