// CameraNode: a look-at view with projection and the frame settings the frame reads.
//
// For now a plain node with the base behaviour; its own operations come with its subsystem.
#pragma once

#include "scene/scene_node.h"

namespace orvane {

class CameraNode : public SceneNode {};

}  // namespace orvane
