// MeshNode: an indexed triangle mesh built by operations, with per-frame state.
//
// For now a plain node with the base behaviour; its own operations come with its subsystem.
#pragma once

#include "scene/scene_node.h"

namespace orvane {

class MeshNode : public SceneNode {};

}  // namespace orvane
