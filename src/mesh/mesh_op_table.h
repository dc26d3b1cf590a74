// The mesh operations, declared once: type, name, handler and parameter names. MeshNode's
// applyOp runs the handler of the op's type from this table, the scene text catalog takes its
// names from it, and the handlers read their parameters through opParams(MESH_OPS, TYPE).
// Types without a row (8, 9, 11, 14, 17-19, 23, 26 and above) do nothing.
#pragma once

#include <algorithm>
#include <array>

#include "mesh/mesh_file.h"
#include "mesh/mesh_operations.h"
#include "mesh/mesh_ops.h"
#include "mesh/mesh_text.h"
#include "scene/op_table.h"

namespace orvane {

using MeshOpDecl = OpDecl<void (*)(MeshNode&, const Operation&)>;

inline constexpr std::array<MeshOpDecl, 18> MESH_OPS{{
    {ORVANE_OP(MESH_TRANSFORM),
     applyMeshTransform,
     {{"x", "y", "z", "rot_x", "rot_y", "rot_z", "scale_x", "scale_y", "scale_z"}}},
    {ORVANE_OP(MESH_COLOURS),
     applyMeshColours,
     {{"ambient_red", "ambient_green", "ambient_blue", "diffuse_red", "diffuse_green", "diffuse_blue", "specular_red",
       "specular_green", "specular_blue", "shininess"}}},
    {ORVANE_OP(MESH_TEXTURES), applyMeshTextures, {{"base_texture", "", "", "second_texture"}}},
    {ORVANE_OP(MESH_RENDER_STATE), applyMeshRenderState, {{"blend_mode", "", "", "depth_write", "", "", "cull_mode"}}},
    {ORVANE_OP(MESH_INSTANCE), applyMeshInstance, {{"mesh"}}},
    {ORVANE_OP(MESH_COPIES),
     applyMeshCopies,
     {{"count", "", "", "offset_x", "offset_y", "offset_z", "rot_x", "rot_y", "rot_z", "scale"}}},
    {ORVANE_OP(MESH_SHADER), applyMeshShader, {{"program"}}},
    {ORVANE_OP(MESH_PARENT), applyMeshParent, {{"parent"}}},
    {ORVANE_OP(MESH_GRID), buildGrid, {{"columns", "rows", "", "width", "height"}}},
    {ORVANE_OP(MESH_SPHERE), buildSphere, {{"around", "pole_to_pole", "", "radius"}}},
    {ORVANE_OP(MESH_TUBE), buildTube, {{"around", "along", "", "radius", "", "", "length"}}},
    {ORVANE_OP(MESH_TEXT), applyMeshText, {{"depth"}}},
    {ORVANE_OP(MESH_FILE), applyMeshFile, {}},
    {ORVANE_OP(MESH_BAKE_TRANSFORM),
     bakeTransform,
     {{"x", "y", "z", "rot_x", "rot_y", "rot_z", "scale_x", "scale_y", "scale_z"}}},
    {ORVANE_OP(MESH_NORMALS), computeNormals, {{"smoothing"}}},
    {ORVANE_OP(MESH_TWIST), twistPositions, {{"strength", "", "", "centre_x", "centre_y", "centre_z"}}},
    {ORVANE_OP(MESH_UV_TRANSFORM), transformTexCoords, {{"offset_u", "offset_v", "", "scale_u", "scale_v"}}},
    {ORVANE_OP(MESH_DISPLACE), displacePositions, {{"texture", "", "", "amount"}}},
}};
static_assert(opsSortedByType(MESH_OPS));
static_assert(std::ranges::all_of(MESH_OPS, [](const MeshOpDecl& d) { return d.run != nullptr; }));

}  // namespace orvane
