// The clock operation, declared once: type, name, handler and parameter names. ClockNode's
// applyOp runs the handler from this table and the scene text catalog takes its name from it;
// every other type does nothing.
#pragma once

#include <array>

#include "scene/clock_ops.h"
#include "scene/op_table.h"

namespace orvane {

class ClockNode;

using ClockOpDecl = OpDecl<void (*)(ClockNode&, const Operation&)>;

void applyClockCamera(ClockNode& clock, const Operation& op);  // CLOCK_CAMERA

inline constexpr std::array<ClockOpDecl, 1> CLOCK_OPS{{
    {ORVANE_OP(CLOCK_CAMERA), applyClockCamera, {{"camera"}}},
}};
static_assert(opsDenseByType(CLOCK_OPS));

}  // namespace orvane
