// LightNode: one OpenGL light set by its operations.
//
// For now a plain node with the base behaviour; its own operations come with its subsystem.
#pragma once

#include "scene/scene_node.h"

namespace orvane {

class LightNode : public SceneNode {};

}  // namespace orvane
