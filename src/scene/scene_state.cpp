#include "scene/scene_state.h"

namespace orvane {

// Constant-initialised, so the names that refer to its members are usable from the start.
constinit SceneState sceneState;

}  // namespace orvane
