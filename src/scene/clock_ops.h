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
     "the camera shown",
     {{"camera", "camera position (or @name)", "0..", "0", OpParamRef::Camera}}},
}};
static_assert(opsDenseByType(CLOCK_OPS));
static_assert(opsDescribed(CLOCK_OPS));

}  // namespace orvane
