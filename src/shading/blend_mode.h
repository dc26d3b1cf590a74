// How a mesh's material blends, as MESH_RENDER_STATE's blend_mode parameter gives it
// (truncated toward zero). The material keeps the raw number: any other value is legal and
// makes the material leave the blend and alpha-test state of the mesh drawn before it, and
// the mesh pass draws it with the blended meshes.
#pragma once

#include <cstdint>

namespace orvane {

enum MeshBlendMode : std::int32_t {
    SURFACE_OPAQUE = 0,       // no blending, no alpha test; drawn in the opaque list
    SURFACE_ALPHA_TEST = 1,   // fragments with alpha > 0 kept, no blending
    SURFACE_ALPHA_BLEND = 2,  // alpha > 0 kept and blended source-alpha over the frame
};

}  // namespace orvane
