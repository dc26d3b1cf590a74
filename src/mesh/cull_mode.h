// Which faces of a mesh's geometry drawGeometry draws, as MESH_RENDER_STATE's cull_mode
// parameter gives it (truncated toward zero). Triangles counter-clockwise as seen are front
// faces. The geometry keeps the raw number: any value outside 0..3 draws no triangles.
#pragma once

#include <cstdint>

namespace orvane {

inline constexpr std::int32_t CULL_BACK = 0;             // back faces culled
inline constexpr std::int32_t CULL_NONE = 1;             // no culling
inline constexpr std::int32_t CULL_BACK_THEN_FRONT = 2;  // two passes: back faces, then front faces
inline constexpr std::int32_t CULL_FRONT = 3;            // only back faces drawn
inline constexpr std::int32_t CULL_ALL = 4;              // no triangles (as every value outside 0..3)

}  // namespace orvane
