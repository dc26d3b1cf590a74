// ParticleNode: an additive, camera-facing particle fountain simulated per frame.
//
// For now a plain node with the base behaviour; its own operations come with its subsystem.
#pragma once

#include "scene/scene_node.h"

namespace orvane {

class ParticleNode : public SceneNode {};

}  // namespace orvane
