// The light pass: the scene's live lights into OpenGL's light slots.
#pragma once

#include "scene/clock_node.h"

namespace orvane {

// Enables and sends the light of every filled slot under its slot's number (setting its
// glLight) and disables the OpenGL lights of the empty slots.
void lightPass(const NodeRegistry& registry, const ClockNode& clock);

}  // namespace orvane
