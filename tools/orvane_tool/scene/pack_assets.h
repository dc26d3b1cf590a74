// What TEX_IMAGE and MESH_FILE make of an asset pack's entries, said where the engine is silent
// (it leaves the texture or mesh as it was): a TGA it cannot read as it is meant (not 32 bits
// per pixel, compressed or colour-mapped, an image ID, fewer pixel bytes than its header
// says), a mesh file whose counts or indices do not fit, and a name the pack does not hold.
// `list` says it of the pack's entries, `texture` and `mesh` of the operations they build.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "orvane_tool/files/pack_file.h"
#include "scene/scene_node.h"

namespace orvane::tool {

// Empty when an entry named `name` (".tga": an image, ".msh": a mesh file, by its ending in any
// letter case; any other name: not checked) reads as what it claims to be; else why not.
std::string assetProblem(std::string_view name, std::span<const std::byte> data);

// "SCENE: warning: texture N TEX_IMAGE 'NAME': why" on `err` for every TEX_IMAGE of textures
// 0 to `lastTexture` and every MESH_FILE of mesh `mesh` (-1: none) whose name the pack lacks or
// whose entry has an assetProblem.
void warnAboutPackAssets(const std::string& scenePath, const NodeRegistry& registry,
                         const std::optional<PackFile>& pack, int lastTexture, int mesh, std::ostream& err);

}  // namespace orvane::tool
