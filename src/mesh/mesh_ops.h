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

#include "mesh/cull_mode.h"
#include "scene/op_params.h"
#include "scene/op_table.h"
#include "scene/operation.h"
#include "shading/blend_mode.h"
#include "shading/shader_kinds.h"

namespace orvane {

// Only declared here: the handlers and the table take the node by reference, so this header does
// not need the node's full type.
class MeshNode;

// State operations: set node fields, normally in animOps, re-applied every frame
// (mesh_state_ops.cpp); in buildOps they act once, at the build.
inline constexpr std::uint8_t MESH_TRANSFORM = 0;
// Types 0 to 7 are consecutive, and their rows in MESH_OPS below must appear in this same
// ascending order for opsSortedByType to pass.
inline constexpr std::uint8_t MESH_COLOURS = 1;
// The texture parameters sit in slots 0 and 3 of the operation; -2 in either names
// meshCaptureTexture, which is nullptr while no rendering context has given one.
inline constexpr std::uint8_t MESH_TEXTURES = 2;
// Uses parameter slots 0, 3 and 6; slots 1, 2, 4 and 5 are left empty in the row, and each empty
// slot is written {} there.
inline constexpr std::uint8_t MESH_RENDER_STATE = 3;
// Sets sharedGeometry, so the node draws the other mesh's triangles while its own arrays and
// `geometry` stay as they are.
inline constexpr std::uint8_t MESH_INSTANCE = 4;
// Copies compound: with count 2, an x offset of one unit, no rotation and scale 100%, the
// triangles draw at 0, 1 and 2 units along x.
inline constexpr std::uint8_t MESH_COPIES = 5;
inline constexpr std::uint8_t MESH_SHADER = 6;
// Sets `parent`; transformChain ends at the first node it meets again, so a parent cycle still
// gives a finite chain.
inline constexpr std::uint8_t MESH_PARENT = 7;
// Every handler has the same signature, so each one fits the function pointer that MeshOpDecl
// holds.
void applyMeshTransform(MeshNode& mesh, const Operation& op);
void applyMeshColours(MeshNode& mesh, const Operation& op);
void applyMeshTextures(MeshNode& mesh, const Operation& op);
void applyMeshRenderState(MeshNode& mesh, const Operation& op);
void applyMeshInstance(MeshNode& mesh, const Operation& op);
void applyMeshCopies(MeshNode& mesh, const Operation& op);
void applyMeshShader(MeshNode& mesh, const Operation& op);
void applyMeshParent(MeshNode& mesh, const Operation& op);

// Primitives and mesh files replace all four arrays (mesh_primitives.cpp, mesh_file.cpp); 3D
// text is kept beside them (mesh_text.cpp). A mesh file and 3D text take the operation's name.
// Nothing rebuilds the geometry after the build, so only 3D text acts in animOps afterwards.
inline constexpr std::uint8_t MESH_GRID = 10;
// 11 has no row, so an operation of type 11 does nothing; the same holds for 8 and 9 before
// MESH_GRID.
inline constexpr std::uint8_t MESH_SPHERE = 12;
inline constexpr std::uint8_t MESH_TUBE = 13;
// The only type outside 0 to 7 whose row is Both. In animOps it sets its string and depth again,
// and the glyph lists are remade every frame.
inline constexpr std::uint8_t MESH_TEXT = 15;
// Its row lists no parameters: it reads the operation's name. Like the primitives, it ends with
// one zero normal, so lighting needs MESH_NORMALS after it.
inline constexpr std::uint8_t MESH_FILE = 16;
// Each primitive builder replaces all four arrays through the set...Count methods and ends with
// finishPrimitive.
void buildGrid(MeshNode& mesh, const Operation& op);
void buildSphere(MeshNode& mesh, const Operation& op);
void buildTube(MeshNode& mesh, const Operation& op);
void applyMeshText(MeshNode& mesh, const Operation& op);
void applyMeshFile(MeshNode& mesh, const Operation& op);

// Modifiers: change the arrays in place (mesh_modifiers.cpp).
inline constexpr std::uint8_t MESH_BAKE_TRANSFORM = 20;
// Flat mode gives each triangle its own normal; smooth mode gives one normal per position from
// faceNormals and smoothNormals.
inline constexpr std::uint8_t MESH_NORMALS = 21;
// The angle is proportional to the distance from the centre. For example, strength 3 turns a point
// 1 unit away by 30 degrees and a point 3 units away by 90 degrees.
inline constexpr std::uint8_t MESH_TWIST = 22;
// Scale is applied before offset: u = 0.5 with scale 2 and offset 0.25 becomes 1.25.
inline constexpr std::uint8_t MESH_UV_TRANSFORM = 24;
// The move is applied once per corner. With amount 400 and blue 255, each corner moves a point by
// 255 x 400 / 100000 = 1.02 units, so a grid point inside the grid, shared by 6 corners, moves
// about 6.1 units.
inline constexpr std::uint8_t MESH_DISPLACE = 25;
// The modifiers only edit the arrays; `geometry` changes only when buildGeometry runs at the end
// of buildContent. Because of that, modifiers placed in animOps have no visible effect after the
// build.
void bakeTransform(MeshNode& mesh, const Operation& op);
void computeNormals(MeshNode& mesh, const Operation& op);
void twistPositions(MeshNode& mesh, const Operation& op);
void transformTexCoords(MeshNode& mesh, const Operation& op);
void displacePositions(MeshNode& mesh, const Operation& op);

using MeshOpDecl = OpDecl<void (*)(MeshNode&, const Operation&)>;

// Values of MESH_NORMALS smoothing (the handler tests > 0).
inline constexpr int NORMALS_FLAT = 0;
// The handler tests smoothing > 0, so 2 is also smooth, while 0 and negative values are flat.
inline constexpr int NORMALS_SMOOTH = 1;

namespace mesh_values {
// Each row pairs a SURFACE_* constant with the text shown for it; the three rows match
// blend_mode's range 0..2 given in the MESH_RENDER_STATE row.
inline constexpr std::array<OpValue, 3> SURFACES{{
    {ORVANE_OP(SURFACE_OPAQUE), "no blending, no alpha test; drawn with the opaque meshes, near to far"},
    {ORVANE_OP(SURFACE_ALPHA_TEST),
     "drops the fragments whose alpha is 0, no blending: needs alpha in the textures (base x second)"},
    {ORVANE_OP(SURFACE_ALPHA_BLEND),
     "see-through by alpha (alpha 0 dropped), drawn after the opaque meshes, far to near: needs alpha below "
     "255 in the textures (base x second) or SHADER_REFLECT_ALPHA; usually with depth_write=0"},
}};
// The five rows match cull_mode's range 0..4; the value given here becomes `geometry.cullMode`,
// which drawGeometry follows.
inline constexpr std::array<OpValue, 5> CULL_MODES{{
    {ORVANE_OP(CULL_BACK), "front faces only (counter-clockwise as seen: a primitive's outside)"},
    {ORVANE_OP(CULL_NONE), "both sides in one pass"},
    {ORVANE_OP(CULL_BACK_THEN_FRONT), "both sides, back faces first: a see-through mesh shows its far side behind"},
    {ORVANE_OP(CULL_FRONT), "back faces only: the inside of a sphere or tube"},
    {ORVANE_OP(CULL_ALL), "no triangles (3D text still draws)"},
}};
// One row for each program value from SHADER_NONE to SHADER_REFLECT_ALPHA, matching the program
// parameter's range 0..4.
inline constexpr std::array<OpValue, SHADER_KIND_COUNT> SHADERS{{
    {ORVANE_OP(SHADER_NONE), "the fixed-function pipeline: lit by every light, the second texture sphere-mapped"},
    {ORVANE_OP(SHADER_PHONG),
     "per-pixel lighting by light 0 (its colours unused) over the base texture: needs a base texture and a "
     "light"},
    {ORVANE_OP(SHADER_BUMP),
     "normal-mapped lighting by light 0: base texture the colour, second texture the normal map (rgb) with "
     "gloss in its alpha"},
    {ORVANE_OP(SHADER_BUMP_REFLECT),
     "normal-mapped lighting by light 0 with the base texture looked up by the reflected view; second texture "
     "the normal map"},
    {ORVANE_OP(SHADER_REFLECT_ALPHA),
     "unlit: the base texture looked up by the view reflected off the normal map (second texture, gloss in "
     "alpha); faces seen head-on are more see-through, which needs SURFACE_ALPHA_BLEND"},
}};
// The rows name the two documented values, although every value above 0 behaves as NORMALS_SMOOTH.
inline constexpr std::array<OpValue, 2> NORMALS{{
    {ORVANE_OP(NORMALS_FLAT), "one normal per triangle: faceted"},
    {ORVANE_OP(NORMALS_SMOOTH),
     "one normal per point, averaged over its triangles (as any value > 0); seams stay sharp, as only corners "
     "sharing a point join"},
}};

// The condition, built from count and 1, that needing() attaches to each copy transform parameter
// in the MESH_COPIES row.
inline constexpr OpNeed COPIES = needsWhole("count", 1);
}  // namespace mesh_values

// Built by a lambda called at once, so `using namespace mesh_values` and `using enum OpList` apply
// only inside this initializer while the table stays constexpr.
inline constexpr std::array<MeshOpDecl, 18> MESH_OPS = [] {
    using namespace mesh_values;
    using enum OpList;
    // 18 rows: 8 state operations, 5 primitives, files and text, and 5 modifiers. Adding a row
    // means raising this count and the one in the declaration above it.
    return std::array<MeshOpDecl, 18>{{
        {ORVANE_OP(MESH_TRANSFORM),
         applyMeshTransform,
         "position, rotation and scale of the mesh: scaled, then turned about z, y and x, then moved (under its "
         "parent's)",
         {X_32, Y_32, Z_32, ROT_X, ROT_Y, ROT_Z, named("scale_x", SCALE_TENTHS), named("scale_y", SCALE_TENTHS),
          named("scale_z", SCALE_TENTHS)},
         Both},
        {ORVANE_OP(MESH_COLOURS),
         applyMeshColours,
         "material colours (255ths) and shininess, as the lights see them",
         {named("ambient_red", RED_255),
          named("ambient_green", GREEN_255),
          named("ambient_blue", BLUE_255),
          named("diffuse_red", RED_255),
          named("diffuse_green", GREEN_255),
          named("diffuse_blue", BLUE_255),
          named("specular_red", RED_255),
          named("specular_green", GREEN_255),
          named("specular_blue", BLUE_255),
          {"shininess", "specular exponent (OpenGL refuses values outside 0..128: the previous one stays)", "0..128",
           ""}},
         Both},
        {ORVANE_OP(MESH_TEXTURES),
         applyMeshTextures,
         "the two textures, multiplied into the lit colour, alpha included: without a program (SHADER_NONE) "
         "the second texture's alpha thins the mesh too under SURFACE_ALPHA_TEST or SURFACE_ALPHA_BLEND (alpha "
         "0, as TEX_GLOW leaves, hides it)",
         {{"base_texture",
           "texture position (or @name) on the mesh's texture coordinates; -1 none, -2 @capture. 3D text has "
           "no coordinates: each glyph shows one texel",
           "-2, -1, 0..", "-1 (left out: texture 0)", OpParamRef::TextureOrCapture},
          {},
          {},
          {"second_texture",
           "second texture position; -1 none, -2 @capture: sphere-mapped (follows the view), or the normal map "
           "of SHADER_BUMP..SHADER_REFLECT_ALPHA",
           "-2, -1, 0..", "-1", OpParamRef::TextureOrCapture}},
         Both},
        {ORVANE_OP(MESH_RENDER_STATE),
         applyMeshRenderState,
         "blending, depth writes and culling",
         {modes({"blend_mode", "how the mesh is blended (SURFACE_*)", "0..2", "SURFACE_OPAQUE"}, SURFACES,
                "keep the blending of the mesh drawn just before (which changes with the view); drawn with the "
                "blended meshes"),
          {},
          {},
          {"depth_write", "depth writes when > 0 (0: later meshes draw over this one)", "0, 1", "1 (left out: off)"},
          {},
          {},
          modes({"cull_mode", "which faces are drawn (CULL_*)", "0..4", "CULL_BACK"}, CULL_MODES,
                "draw no triangles, as CULL_ALL")},
         Both},
        {ORVANE_OP(MESH_INSTANCE),
         applyMeshInstance,
         "draws another mesh's triangles (with its cull mode) in place of its own; transform, material and "
         "text stay this mesh's",
         {{"mesh", "mesh position (or @name); one naming no mesh changes nothing", "0..", "", OpParamRef::Mesh}},
         Both},
        {ORVANE_OP(MESH_COPIES),
         applyMeshCopies,
         "draws the triangles count more times, each copy moved, turned and scaled from the one before (the "
         "3D text is not copied)",
         {{"count", "copies", "0..", "0"},
          {},
          {},
          needing(named("offset_x", X_32), COPIES),
          needing(named("offset_y", Y_32), COPIES),
          needing(named("offset_z", Z_32), COPIES),
          needing(ROT_X, COPIES),
          needing(ROT_Y, COPIES),
          needing(ROT_Z, COPIES),
          needing(SCALE_PERCENT, COPIES)},
         Both},
        {ORVANE_OP(MESH_SHADER),
         applyMeshShader,
         "the GLSL program the mesh is drawn with (without GLSL: fixed function)",
         {modes({"program", "program (SHADER_*)", "0..4", "SHADER_NONE"}, SHADERS,
                "keep the program already set and turn it on (none set: fixed function)")},
         Both},
        {ORVANE_OP(MESH_PARENT),
         applyMeshParent,
         "draws under another mesh's transform (not its copies)",
         {{"parent", "mesh position (or @name); -1 none; itself changes nothing", "-1, 0..", "-1", OpParamRef::Mesh}},
         Both},
        {ORVANE_OP(MESH_GRID),
         buildGrid,
         "a flat grid in the z = 0 plane, centred on the origin, facing +z; u along x, v along y",
         {{"columns", "columns", "1..", ""},
          {"rows", "rows", "1..", ""},
          {},
          {"width", "width along x, 32 = 1 unit", "any", ""},
          {"height", "height along y, 32 = 1 unit", "any", ""}},
         Build},
        {ORVANE_OP(MESH_SPHERE),
         buildSphere,
         "a UV sphere centred on the origin, poles on the y axis; v from the south pole",
         {{"around", "segments around", "3..", ""},
          {"pole_to_pole", "segments pole to pole", "3..", ""},
          {},
          {"radius", "radius, 32 = 1 unit", "any", ""}},
         Build},
        {ORVANE_OP(MESH_TUBE),
         buildTube,
         "an open tube around the y axis, centred on the origin (y from -length/2 to length/2), no caps; faces "
         "outward (CULL_NONE or CULL_FRONT to see it from inside)",
         {{"around", "segments around", "1..", ""},
          {"along", "segments along", "1..", ""},
          {},
          {"radius", "radius, 32 = 1 unit", "any", ""},
          {},
          {},
          {"length", "length along y, 32 = 1 unit", "any", ""}},
         Build},
        {ORVANE_OP(MESH_TEXT),
         applyMeshText,
         "3D text of the name (all but its last character): 1 unit per em, from the origin along +x on the "
         "baseline, front face at z = 0, extruded toward -z; no texture coordinates; in anim its glyphs are "
         "remade every frame",
         {{"depth", "extrusion depth, 32nds of an em (32 = 1 em = 1 unit)", "0..64", ""}},
         Both},
        {ORVANE_OP(MESH_FILE),
         applyMeshFile,
         "the mesh file the name gives from the asset pack, replacing the triangles (no normals: MESH_NORMALS "
         "next)",
         {},
         Build},
        {ORVANE_OP(MESH_BAKE_TRANSFORM),
         bakeTransform,
         "moves, turns and scales the points once: scaled, then turned about x, y and z, then moved; normals "
         "stay (MESH_NORMALS after)",
         {X_32, Y_32, Z_32, ROT_X, ROT_Y, ROT_Z, named("scale_x", SCALE_PERCENT), named("scale_y", SCALE_PERCENT),
          named("scale_z", SCALE_PERCENT)},
         Build},
        {ORVANE_OP(MESH_NORMALS),
         computeNormals,
         "makes the normals lighting needs (primitives and mesh files have none)",
         {modes({"smoothing", "smooth when > 0, else flat (NORMALS_*)", "0, 1", "NORMALS_FLAT"}, NORMALS)},
         Build},
        {ORVANE_OP(MESH_TWIST),
         twistPositions,
         "turns each point about the y axis through the origin (not through the centre) by an angle that grows "
         "with its distance from the centre; y never changes",
         {{"strength",
           "10 x strength degrees per unit of distance from the centre (9: a point 1 unit away turns a quarter)",
           "any; a mesh a few units across shows a twist from about 0.5", "0"},
          {},
          {},
          needing({"centre_x", "centre x, 32 = 1 world unit", "any", "0"}, needsNonZero("strength")),
          needing({"centre_y", "centre y, 32 = 1 world unit", "any", "0"}, needsNonZero("strength")),
          needing({"centre_z", "centre z, 32 = 1 world unit", "any", "0"}, needsNonZero("strength"))},
         Build},
        {ORVANE_OP(MESH_UV_TRANSFORM),
         transformTexCoords,
         "scales, then shifts the texture coordinates: (u, v) = scale x (u, v) + offset",
         {{"offset_u", "u offset, hundredths", "any", "0"},
          {"offset_v", "v offset, hundredths", "any", "0"},
          {},
          named("scale_u", SCALE_PERCENT),
          named("scale_v", SCALE_PERCENT)},
         Build},
        {ORVANE_OP(MESH_DISPLACE),
         displacePositions,
         "moves points along their normals by the texture's blue channel, once per corner (a point shared by "
         "n corners moves n times: 6 inside a grid); needs smooth normals made before it",
         {TEXTURE_REF,
          {},
          {},
          {"amount",
           "blue (0..255) x amount / 100000 units per corner: 400 moves a white point about 1 unit",
           "any",
           "0",
           OpParamRef::None,
           {},
           {},
           needsWholeNot("texture", -1)}},
         Build},
    }};
}();
// Rows must stay in ascending type order, so a new type-11 row would go between MESH_GRID and
// MESH_SPHERE.
static_assert(opsSortedByType(MESH_OPS));
// The table must also pass opsDescribed, which the compiler checks.
static_assert(opsDescribed(MESH_OPS));
// Every row has a handler, so applyOp never calls a null function for a type it finds in the
// table.
static_assert(std::ranges::all_of(MESH_OPS, [](const MeshOpDecl& d) { return d.run != nullptr; }));
// The state operations (types 0-7) only set fields, so they act in either list.
static_assert(std::ranges::all_of(MESH_OPS, [](const MeshOpDecl& d) {
    // The list a row may act in follows from its type. Types 0 to 7 and MESH_TEXT must be Both and
    // all other types Build, so marking MESH_NORMALS as Both, or MESH_TEXT as Build, stops
    // compilation.
    return (d.type <= MESH_PARENT || d.type == MESH_TEXT) == (d.list == OpList::Both);
}));

}  // namespace orvane
