// The operation documentation table. Units are the engine's, as each operation's code reads
// its parameters (see the apply functions); distances are in 32nds of a world unit throughout.
#include "scene_text/op_docs.h"

#include <algorithm>

#include "camera/camera_ops.h"
#include "mesh/mesh_ops.h"
#include "particles/particle_ops.h"
#include "scene/clock_ops.h"
#include "shading/light_ops.h"
#include "texture/texture_ops.h"

namespace orvane::scenetext {
namespace {

using C = NodeCategory;
constexpr ParamDoc _{};  // a parameter the type ignores

// Shared parameter descriptions.
constexpr ParamDoc kRed256{"red, 256ths of full", "0..255", ""};
constexpr ParamDoc kGreen256{"green, 256ths of full", "0..255", ""};
constexpr ParamDoc kBlue256{"blue, 256ths of full", "0..255", ""};
constexpr ParamDoc kRed255{"red, 255ths of full", "0..255", ""};
constexpr ParamDoc kGreen255{"green, 255ths of full", "0..255", ""};
constexpr ParamDoc kBlue255{"blue, 255ths of full", "0..255", ""};
constexpr ParamDoc kTexRed{"red byte", "0..255", ""};
constexpr ParamDoc kTexGreen{"green byte", "0..255", ""};
constexpr ParamDoc kTexBlue{"blue byte", "0..255", ""};
constexpr ParamDoc kPos256{"position, 256ths of the texture edge", "0..255", "128 = centre"};
constexpr ParamDoc kX32{"x, 32 = 1 world unit", "any", "0"};
constexpr ParamDoc kY32{"y, 32 = 1 world unit", "any", "0"};
constexpr ParamDoc kZ32{"z, 32 = 1 world unit", "any", "0"};
constexpr ParamDoc kRotX{"rotation about x, degrees", "-360..360", "0"};
constexpr ParamDoc kRotY{"rotation about y, degrees", "-360..360", "0"};
constexpr ParamDoc kRotZ{"rotation about z, degrees", "-360..360", "0"};
constexpr ParamDoc kScaleTenths{"scale - 1, in tenths (scale = 1 + value/10)", "-10 (0) .. 90 (10x)", "0 = 1x"};
constexpr ParamDoc kScalePercent{"scale - 100%, in percent (scale = (100 + value)/100)", "-100 (0) .. 900", "0 = 1x"};
constexpr ParamDoc kSlot{"store slot", "0..15", ""};
constexpr ParamDoc kTextureRef{"texture position (or @name); -1 none", "-1, 0..", "-1"};
constexpr ParamDoc kScreenX{"left edge, percent of the screen width", "0..100", ""};
constexpr ParamDoc kScreenY{"bottom edge, percent of the screen height", "0..100", ""};
constexpr ParamDoc kScreenW{"width, percent of the screen width", "0..100", "100"};
constexpr ParamDoc kScreenH{"height, percent of the screen height", "0..100", "100"};

constexpr std::array<OpDoc, 58> kDocs{{
    // ---- texture: bytes, positions in 256ths of the edge; generators combine by blend=
    {C::Texture, TEX_FILL, "fills the texture with one colour", {kTexRed, kTexGreen, kTexBlue, {"alpha byte", "0..255", "255 opaque"}}},
    {C::Texture, TEX_RECT, "a rectangle; alpha = red",
     {kPos256, kPos256, _, {"width - 1, 256ths of the edge", "0..255", ""}, {"height - 1, 256ths of the edge", "0..255", ""}, _, kTexRed, kTexGreen, kTexBlue}},
    {C::Texture, TEX_DISC, "a disc (smooth: soft rim); alpha = mean of the colour",
     {kPos256, kPos256, _, {"radius, 256ths of the edge", "0..255", ""}, _, _, kTexRed, kTexGreen, kTexBlue}},
    {C::Texture, TEX_CHECKER, "opaque white / clear checker board",
     {{"cell width, 256ths of the edge", "1..256", ""}, {"cell height, 256ths of the edge", "1..256", ""}}},
    {C::Texture, TEX_PLASMA, "sum of two cosine waves; alpha = red",
     {{"horizontal phase, pixels (one period = the edge)", "any", "0"}, {"vertical phase, pixels", "any", "0"}, _,
      {"horizontal frequency, 32nds of a period per edge", "0..1024", ""}, {"vertical frequency, 32nds of a period per edge", "0..1024", ""}, _,
      {"red at the wave's top", "0..255", ""}, {"green at the wave's top", "0..255", ""}, {"blue at the wave's top", "0..255", ""}}},
    {C::Texture, TEX_NOISE, "per-pixel noise; alpha = red",
     {{"seed", "any", ""}, _, _, {"red scale, 256ths", "0..256", "256"}, {"green scale, 256ths", "0..256", "256"}, {"blue scale, 256ths", "0..256", "256"}}},
    {C::Texture, TEX_DOTS, "single-pixel dots; alpha = mean colour",
     {{"dot count / 8", "0..", ""}, _, _, {"seed", "any", ""}, _, _, kTexRed, kTexGreen, kTexBlue}},
    {C::Texture, TEX_CLOUDS, "six octaves of value noise, grey, opaque", {{"zoom (0 counts as 1)", "1..64", ""}}},
    {C::Texture, TEX_BLUR, "Gaussian blur with gain, wrapping",
     {{"radius, 256ths of the edge", "0..64", "0"}, _, _, {"gain, 16ths (16 keeps the brightness)", "0..32", "16"}}},
    {C::Texture, TEX_INVERT, "255 - every byte", {}},
    {C::Texture, TEX_ROTOZOOM, "rotate, zoom and scroll (smooth: bilinear; edge=)",
     {{"scroll x, 256ths of the edge (128 none)", "0..255", "128"}, {"scroll y (128 none)", "0..255", "128"}, _,
      {"sampling step - 1, 64ths of a pixel ((value + 64)/64)", "-64..", "0"}, _, _, {"rotation, 256ths of a half turn (128 = 180 degrees)", "-256..256", "0"}}},
    {C::Texture, TEX_TWIRL, "twists pixels about a centre, less with distance",
     {{"centre x, pixels from the middle + 128", "any", "128"}, {"centre y, pixels from the middle + 128", "any", "128"}, _,
      {"twist, 32nds of a radian from 128 ((128 - value)/32)", "0..255", "128 = none"}, _, _, {"radius, 256ths of the edge", "1..256", ""}}},
    {C::Texture, TEX_CONTRAST, "brightness and contrast about each channel's mean",
     {{"brightness + 128", "0..255", "128"}, _, _, {"contrast: factor 64 / (255 - value)", "0..254", "191 = identity"}}},
    {C::Texture, TEX_TINT, "multiplies the channels",
     {{"red factor, 128ths - 128 ((value + 128)/128)", "-128..127", "0 = keep"}, {"green factor", "-128..127", "0 = keep"}, {"blue factor", "-128..127", "0 = keep"}}},
    {C::Texture, TEX_STORE, "copies the texture into a slot", {kSlot}},
    {C::Texture, TEX_STORE_CLEAR, "copies the texture into a slot and clears the texture", {kSlot}},
    {C::Texture, TEX_RECALL, "combines a slot into the texture by blend=", {kSlot}},
    {C::Texture, TEX_CLEAR, "clears the texture to 0", {}},
    {C::Texture, TEX_EMBOSS, "emboss: 128 + horizontal slope", {}},
    {C::Texture, TEX_GLOW, "radial glow replacing the image; alpha 0",
     {kTexRed, kTexGreen, kTexBlue, {"falloff, percent: black at half edge / sqrt(value/100)", "1..10000", "100"}}},
    {C::Texture, TEX_NORMALMAP, "blue as height to a normal map", {{"height scale, tenths", "0..100", ""}}},
    {C::Texture, TEX_IMAGE, "copies the TGA the name gives from the asset pack", {}},
    {C::Texture, TEX_RESIZE, "sets the edge length (also when disabled)", {{"edge, pixels", "1, 2, 4 .. 512", "256"}}},

    // ---- mesh
    {C::Mesh, MESH_TRANSFORM, "position, rotation and scale of the mesh",
     {kX32, kY32, kZ32, kRotX, kRotY, kRotZ, kScaleTenths, kScaleTenths, kScaleTenths}},
    {C::Mesh, MESH_COLOURS, "material colours (255ths) and shininess",
     {kRed255, kGreen255, kBlue255, kRed255, kGreen255, kBlue255, kRed255, kGreen255, kBlue255, {"shininess", "0..128", ""}}},
    {C::Mesh, MESH_TEXTURES, "the two textures",
     {{"texture position (or @name); -1 none, -2 @capture", "-2, -1, 0..", "-1"}, _, _,
      {"second texture position; -1 none, -2 @capture", "-2, -1, 0..", "-1"}}},
    {C::Mesh, MESH_RENDER_STATE, "blending, depth writes and culling",
     {{"blend mode", "0..", "0"}, _, _, {"depth writes when > 0", "0, 1", "1 (left out: off)"}, _, _, {"cull mode", "0..", "0"}}},
    {C::Mesh, MESH_INSTANCE, "draws another mesh's geometry", {{"mesh position (or @name)", "0..", ""}}},
    {C::Mesh, MESH_COPIES, "draws copies, each moved, turned and scaled from the last",
     {{"copies", "0..", "0"}, _, _, kX32, kY32, kZ32, kRotX, kRotY, kRotZ, kScalePercent}},
    {C::Mesh, MESH_SHADER, "the shader kind", {{"kind: 0 fixed function .. 4", "0..4", "0"}}},
    {C::Mesh, MESH_PARENT, "transforms after another mesh's", {{"mesh position (or @name); -1 none", "-1, 0..", "-1"}}},
    {C::Mesh, MESH_GRID, "a flat grid in x/y",
     {{"columns", "1..", ""}, {"rows", "1..", ""}, _, {"width, 32 = 1 unit", "any", ""}, {"height, 32 = 1 unit", "any", ""}}},
    {C::Mesh, MESH_SPHERE, "a UV sphere",
     {{"segments around", "3..", ""}, {"segments pole to pole", "3..", ""}, _, {"radius, 32 = 1 unit", "any", ""}}},
    {C::Mesh, MESH_TUBE, "an open tube along y",
     {{"segments around", "1..", ""}, {"segments along", "1..", ""}, _, {"radius, 32 = 1 unit", "any", ""}, _, _, {"length, 32 = 1 unit", "any", ""}}},
    {C::Mesh, MESH_TEXT, "3D text of the name (draws all but the last character)", {{"extrusion depth, em", "0..1", ""}}},
    {C::Mesh, MESH_FILE, "the mesh file the name gives from the asset pack", {}},
    {C::Mesh, MESH_BAKE_TRANSFORM, "moves, turns and scales the points once",
     {kX32, kY32, kZ32, kRotX, kRotY, kRotZ, kScalePercent, kScalePercent, kScalePercent}},
    {C::Mesh, MESH_NORMALS, "makes normals", {{"> 0 smooth (shared), else flat", "0, 1", ""}}},
    {C::Mesh, MESH_TWIST, "twists points about y by their height",
     {{"degrees per unit of height x 10", "any", "0"}, _, _, kX32, kY32, kZ32}},
    {C::Mesh, MESH_UV_TRANSFORM, "moves and scales texture coordinates",
     {{"u offset, hundredths", "any", "0"}, {"v offset, hundredths", "any", "0"}, _, kScalePercent, kScalePercent}},
    {C::Mesh, MESH_DISPLACE, "moves points along their normals by a texture",
     {kTextureRef, _, _, {"amount", "any", "0"}}},

    // ---- light
    {C::Light, LIGHT_POSITION, "where the light is", {kX32, kY32, kZ32}},
    {C::Light, LIGHT_COLOURS, "ambient, diffuse and specular colours (255ths)",
     {kRed255, kGreen255, kBlue255, kRed255, kGreen255, kBlue255, kRed255, kGreen255, kBlue255}},

    // ---- camera
    {C::Camera, CAM_VIEW, "eye, target and roll", {kX32, kY32, kZ32, kX32, kY32, kZ32, {"roll, degrees", "-360..360", "0"}}},
    {C::Camera, CAM_FOG, "fog",
     {{"mode: 0 linear, 1 exp, 2 exp2, else off", "0..3", ""}, _, _, kRed256, kGreen256, kBlue256,
      {"start, 32 = 1 unit (linear)", "0..", ""}, {"end, 32 = 1 unit (linear)", "0..", ""}, _, {"density, percent (exp)", "0..100", ""}}},
    {C::Camera, CAM_CLEAR, "clears the frame first",
     {{"clear when > 0", "0, 1", ""}, _, _, kRed256, kGreen256, kBlue256, {"use the fog colour when > 0", "0, 1", "0"}}},
    {C::Camera, CAM_FADE, "a colour over the frame", {{"alpha, percent", "0..100", "0 = none"}, _, _, kRed256, kGreen256, kBlue256}},
    {C::Camera, CAM_GLOW, "glow of the frame",
     {{"spread (> 0 on); also alpha in percent", "0..100", "0 = off"}, {"copies", "0..", ""}, _, kRed256, kGreen256, kBlue256}},
    {C::Camera, CAM_OVERLAY, "a texture drawn over the frame",
     {kTextureRef, {"alpha, 255ths", "0..255", ""}, _, kScreenX, kScreenY, _, kScreenW, kScreenH, _, kRed255, kGreen255, kBlue255}},
    {C::Camera, CAM_BACKGROUND, "a texture drawn behind the scene",
     {kTextureRef, {"alpha, 255ths", "0..255", ""}, _, kScreenX, kScreenY, _, kScreenW, kScreenH, _, kRed255, kGreen255, kBlue255}},
    {C::Camera, CAM_LENS, "viewport and field of view",
     {{"sub-viewport when > 0", "0, 1", "0"}, _, _, kScreenX, kScreenY, _, kScreenW, kScreenH, _,
      {"vertical field of view, degrees", "1..179", ""}, {"aspect (holds only on the frame fov changes)", "4/3", "1.33333"}}},
    {C::Camera, CAM_TEXT, "the name as 2D text", {kScreenX, kScreenY, _, kRed256, kGreen256, kBlue256}},
    {C::Camera, CAM_RING_BLUR, "copies of the frame around a ring",
     {{"radius, pixels", "0..", ""}, {"copies", "0..", "0 = off"}, _, kRed255, kGreen255, kBlue255}},

    // ---- clock
    {C::Clock, CLOCK_CAMERA, "the camera shown", {{"camera position (or @name)", "0..", "0"}}},

    // ---- particles
    {C::Particles, PART_EMITTER, "where particles start and the direction", {kX32, kY32, kZ32, kRotX, kRotY, kRotZ}},
    {C::Particles, PART_SHAPE, "count, motion, size and colour",
     {{"particles", "0..", ""}, _, _, {"speed, tenths of a unit per second", "0..", ""}, {"fade rate, tenths per second", "0..", ""}, _,
      {"half size, 32 = 1 unit", "0..", ""}, {"spread x, 32 = 1 unit", "0..", ""}, {"spread z, 32 = 1 unit", "0..", ""},
      kRed256, kGreen256, kBlue256}},
    {C::Particles, PART_TEXTURE, "the particle texture (its alpha shows)", {kTextureRef}},
    {C::Particles, PART_GRAVITY, "pull on the particles",
     {{"x, tenths of a unit per second squared", "any", "0"}, {"y, tenths", "any", "0"}, {"z, tenths", "any", "0"}, {"scale", "any", "0"}}},
}};

}  // namespace

const OpDoc* findOpDoc(NodeCategory category, std::uint8_t type) {
    const auto it = std::ranges::find_if(kDocs, [&](const OpDoc& d) { return d.category == category && d.type == type; });
    return it == kDocs.end() ? nullptr : &*it;
}

}  // namespace orvane::scenetext
