// The particle pass: every live particle system with its texture.
#pragma once

#include "scene/clock_node.h"

namespace orvane {

// Binds the texture of and draws every particle system live at the clock's time, in registry
// order.
void particlePass(const NodeRegistry& registry, const ClockNode& clock);

}  // namespace orvane
