// The clock operation, declared once: its type constant, handler declaration and row (name,
// handler, summary and parameter). The clock's one operation chooses the active camera
// (parameter 0, truncated toward zero); every other type does nothing. ClockNode's applyOp runs
// the handler from this table and the scene text catalog and `orvane-tool ops` read its name
// and description from it.
#pragma once

#include <array>
#include <cstdint>

#include "scene/op_table.h"

namespace orvane {

class ClockNode;

inline constexpr std::uint8_t CLOCK_CAMERA = 0;

void applyClockCamera(ClockNode& clock, const Operation& op);

using ClockOpDecl = OpDecl<void (*)(ClockNode&, const Operation&)>;

inline constexpr std::array<ClockOpDecl, 1> CLOCK_OPS{{
    {ORVANE_OP(CLOCK_CAMERA),
     applyClockCamera,
     "the camera that draws the frame (keys switch cameras); without one nothing is drawn. A camera draws "
     "when chosen, live or not (after its end frozen as it was)",
     {{"camera", "camera position (or @name); -1 none", "-1, 0..", "", OpParamRef::Camera}}},
}};
static_assert(opsDenseByType(CLOCK_OPS));
static_assert(opsDescribed(CLOCK_OPS));
// The clock applies its anim list every step and never builds (clock_node.h).
static_assert(opsActIn(CLOCK_OPS, OpList::Anim));

}  // namespace orvane
