// TextureNode: a square 32-bit image built by operations and uploaded to OpenGL.
//
// For now a plain node with the base behaviour; its own operations come with its subsystem.
#pragma once

#include "scene/scene_node.h"

namespace orvane {

class TextureNode : public SceneNode {};

}  // namespace orvane
