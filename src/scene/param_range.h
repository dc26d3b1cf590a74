// The values an operation's parameter may hold over a stretch of the timeline, worked out from
// its key-frames by the rules of Operation::evaluate: what the frame analysis asks of the
// clock's camera choice and of a camera's clear. The answers are conservative: a range holds
// every value evaluation can give there (float rounding included), and may hold more.
#pragma once

#include <algorithm>
#include <limits>

#include "scene/operation.h"

namespace orvane {

struct ValueRange {
    float lo = std::numeric_limits<float>::infinity();  // lo > hi: empty
    float hi = -std::numeric_limits<float>::infinity();

    void add(ValueRange r) {
        lo = std::min(lo, r.lo);
        hi = std::max(hi, r.hi);
    }
};

// One value: itself, or the whole line for a NaN (which no comparison bounds).
inline ValueRange exactly(float v) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    return v == v ? ValueRange{v, v} : ValueRange{-inf, inf};
}

// Every value parameter i of `op` may hold at a time in [from, to] (seconds) when it is
// evaluated at every frame, as the clock's operations are. It holds what the last evaluation
// left: up to the first key's time the first key's values; past the last key, the value of an
// earlier frame, or the operation's own value when no frame came before. A NaN value or time,
// or an infinite time, gives the whole line.
ValueRange paramRangeOver(const Operation& op, int i, float from, float to);

// The same at any time.
inline ValueRange paramRangeAlways(const Operation& op, int i) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    return paramRangeOver(op, i, -inf, inf);
}

// The same for a node's operation, which is evaluated only at the frames where the node is live
// (from `start` to `end`): before them it holds the value its build applied (the operation's
// own), after them what its last update, or its build, left.
ValueRange heldParamRange(const Operation& op, int i, float from, float to, float start, float end);

}  // namespace orvane
