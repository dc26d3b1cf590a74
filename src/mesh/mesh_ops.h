// The mesh operations, declared once: the type constants, the handler declarations and the
// table of their rows (name, handler, summary and parameters with units). MeshNode's applyOp
// runs the handler of the op's type from this table, the scene text catalog and
// `orvane-tool ops` read names and descriptions from it, and the handlers read their
// parameters through opParams(MESH_OPS, TYPE). Types without a row (8, 9, 11, 14, 17-19, 23,
// 26 and above) do nothing. The mesh op word carries no operands besides the type and the
// flags.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "scene/op_params.h"
#include "scene/op_table.h"
#include "scene/operation.h"

namespace orvane {

class MeshNode;

// State operations: set node fields, normally in animOps, re-applied every frame
// (mesh_state_ops.cpp).
inline constexpr std::uint8_t MESH_TRANSFORM = 0;
inline constexpr std::uint8_t MESH_COLOURS = 1;
inline constexpr std::uint8_t MESH_TEXTURES = 2;
inline constexpr std::uint8_t MESH_RENDER_STATE = 3;
inline constexpr std::uint8_t MESH_INSTANCE = 4;
inline constexpr std::uint8_t MESH_COPIES = 5;
inline constexpr std::uint8_t MESH_SHADER = 6;
inline constexpr std::uint8_t MESH_PARENT = 7;
void applyMeshTransform(MeshNode& mesh, const Operation& op);
void applyMeshColours(MeshNode& mesh, const Operation& op);
void applyMeshTextures(MeshNode& mesh, const Operation& op);
void applyMeshRenderState(MeshNode& mesh, const Operation& op);
void applyMeshInstance(MeshNode& mesh, const Operation& op);
void applyMeshCopies(MeshNode& mesh, const Operation& op);
void applyMeshShader(MeshNode& mesh, const Operation& op);
void applyMeshParent(MeshNode& mesh, const Operation& op);

// Primitives, mesh files and 3D text: replace all four arrays (mesh_primitives.cpp,
// mesh_file.cpp, mesh_text.cpp). A mesh file and 3D text take the operation's name.
inline constexpr std::uint8_t MESH_GRID = 10;
inline constexpr std::uint8_t MESH_SPHERE = 12;
inline constexpr std::uint8_t MESH_TUBE = 13;
inline constexpr std::uint8_t MESH_TEXT = 15;
inline constexpr std::uint8_t MESH_FILE = 16;
void buildGrid(MeshNode& mesh, const Operation& op);
void buildSphere(MeshNode& mesh, const Operation& op);
void buildTube(MeshNode& mesh, const Operation& op);
void applyMeshText(MeshNode& mesh, const Operation& op);
void applyMeshFile(MeshNode& mesh, const Operation& op);

// Modifiers: change the arrays in place (mesh_modifiers.cpp).
inline constexpr std::uint8_t MESH_BAKE_TRANSFORM = 20;
inline constexpr std::uint8_t MESH_NORMALS = 21;
inline constexpr std::uint8_t MESH_TWIST = 22;
inline constexpr std::uint8_t MESH_UV_TRANSFORM = 24;
inline constexpr std::uint8_t MESH_DISPLACE = 25;
void bakeTransform(MeshNode& mesh, const Operation& op);
void computeNormals(MeshNode& mesh, const Operation& op);
void twistPositions(MeshNode& mesh, const Operation& op);
void transformTexCoords(MeshNode& mesh, const Operation& op);
void displacePositions(MeshNode& mesh, const Operation& op);

using MeshOpDecl = OpDecl<void (*)(MeshNode&, const Operation&)>;

inline constexpr std::array<MeshOpDecl, 18> MESH_OPS{{
    {ORVANE_OP(MESH_TRANSFORM),
     applyMeshTransform,
     "position, rotation and scale of the mesh",
     {X_32, Y_32, Z_32, ROT_X, ROT_Y, ROT_Z, named("scale_x", SCALE_TENTHS), named("scale_y", SCALE_TENTHS),
      named("scale_z", SCALE_TENTHS)}},
    {ORVANE_OP(MESH_COLOURS),
     applyMeshColours,
     "material colours (255ths) and shininess",
     {named("ambient_red", RED_255),
      named("ambient_green", GREEN_255),
      named("ambient_blue", BLUE_255),
      named("diffuse_red", RED_255),
      named("diffuse_green", GREEN_255),
      named("diffuse_blue", BLUE_255),
      named("specular_red", RED_255),
      named("specular_green", GREEN_255),
      named("specular_blue", BLUE_255),
      {"shininess", "shininess", "0..128", ""}}},
    {ORVANE_OP(MESH_TEXTURES),
     applyMeshTextures,
     "the two textures",
     {{"base_texture", "texture position (or @name); -1 none, -2 @capture", "-2, -1, 0..", "-1",
       OpParamRef::TextureOrCapture},
      {},
      {},
      {"second_texture", "second texture position; -1 none, -2 @capture", "-2, -1, 0..", "-1",
       OpParamRef::TextureOrCapture}}},
    {ORVANE_OP(MESH_RENDER_STATE),
     applyMeshRenderState,
     "blending, depth writes and culling",
     {{"blend_mode", "blend mode", "0..", "0"},
      {},
      {},
      {"depth_write", "depth writes when > 0", "0, 1", "1 (left out: off)"},
      {},
      {},
      {"cull_mode", "cull mode", "0..", "0"}}},
    {ORVANE_OP(MESH_INSTANCE),
     applyMeshInstance,
     "draws another mesh's geometry",
     {{"mesh", "mesh position (or @name)", "0..", "", OpParamRef::Mesh}}},
    {ORVANE_OP(MESH_COPIES),
     applyMeshCopies,
     "draws copies, each moved, turned and scaled from the last",
     {{"count", "copies", "0..", "0"},
      {},
      {},
      named("offset_x", X_32),
      named("offset_y", Y_32),
      named("offset_z", Z_32),
      ROT_X,
      ROT_Y,
      ROT_Z,
      SCALE_PERCENT}},
    {ORVANE_OP(MESH_SHADER),
     applyMeshShader,
     "the shader kind",
     {{"program", "kind: 0 fixed function .. 4", "0..4", "0"}}},
    {ORVANE_OP(MESH_PARENT),
     applyMeshParent,
     "transforms after another mesh's",
     {{"parent", "mesh position (or @name); -1 none", "-1, 0..", "-1", OpParamRef::Mesh}}},
    {ORVANE_OP(MESH_GRID),
     buildGrid,
     "a flat grid in x/y",
     {{"columns", "columns", "1..", ""},
      {"rows", "rows", "1..", ""},
      {},
      {"width", "width, 32 = 1 unit", "any", ""},
      {"height", "height, 32 = 1 unit", "any", ""}}},
    {ORVANE_OP(MESH_SPHERE),
     buildSphere,
     "a UV sphere",
     {{"around", "segments around", "3..", ""},
      {"pole_to_pole", "segments pole to pole", "3..", ""},
      {},
      {"radius", "radius, 32 = 1 unit", "any", ""}}},
    {ORVANE_OP(MESH_TUBE),
     buildTube,
     "an open tube along y",
     {{"around", "segments around", "1..", ""},
      {"along", "segments along", "1..", ""},
      {},
      {"radius", "radius, 32 = 1 unit", "any", ""},
      {},
      {},
      {"length", "length, 32 = 1 unit", "any", ""}}},
    {ORVANE_OP(MESH_TEXT),
     applyMeshText,
     "3D text of the name (draws all but the last character)",
     {{"depth", "extrusion depth, em", "0..1", ""}}},
    {ORVANE_OP(MESH_FILE), applyMeshFile, "the mesh file the name gives from the asset pack", {}},
    {ORVANE_OP(MESH_BAKE_TRANSFORM),
     bakeTransform,
     "moves, turns and scales the points once",
     {X_32, Y_32, Z_32, ROT_X, ROT_Y, ROT_Z, named("scale_x", SCALE_PERCENT), named("scale_y", SCALE_PERCENT),
      named("scale_z", SCALE_PERCENT)}},
    {ORVANE_OP(MESH_NORMALS),
     computeNormals,
     "makes normals",
     {{"smoothing", "> 0 smooth (shared), else flat", "0, 1", ""}}},
    {ORVANE_OP(MESH_TWIST),
     twistPositions,
     "twists points about y by their height",
     {{"strength", "degrees per unit of height x 10", "any", "0"},
      {},
      {},
      named("centre_x", X_32),
      named("centre_y", Y_32),
      named("centre_z", Z_32)}},
    {ORVANE_OP(MESH_UV_TRANSFORM),
     transformTexCoords,
     "moves and scales texture coordinates",
     {{"offset_u", "u offset, hundredths", "any", "0"},
      {"offset_v", "v offset, hundredths", "any", "0"},
      {},
      named("scale_u", SCALE_PERCENT),
      named("scale_v", SCALE_PERCENT)}},
    {ORVANE_OP(MESH_DISPLACE),
     displacePositions,
     "moves points along their normals by a texture",
     {TEXTURE_REF, {}, {}, {"amount", "amount", "any", "0"}}},
}};
static_assert(opsSortedByType(MESH_OPS));
static_assert(opsDescribed(MESH_OPS));
static_assert(std::ranges::all_of(MESH_OPS, [](const MeshOpDecl& d) { return d.run != nullptr; }));

}  // namespace orvane
