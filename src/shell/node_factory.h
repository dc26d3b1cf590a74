// Makes a default node of a category's class: what the loader constructs for each record.
#pragma once

#include <memory>

#include "scene/scene_node.h"

namespace orvane {

// Categories other than the clock; the clock is made once at start-up and held apart.
std::unique_ptr<SceneNode> makeSceneNode(NodeCategory category);

}  // namespace orvane
