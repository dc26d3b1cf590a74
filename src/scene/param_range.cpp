#include "scene/param_range.h"

#include <cmath>

namespace orvane {
namespace {

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr ValueRange EVERYTHING{-inf, inf};

// A range computed in floats, widened by far more than the rounding of the spline's few
// steps (a few units in the last place of the largest value).
ValueRange widened(float lo, float hi) {
    if (!std::isfinite(lo) || !std::isfinite(hi)) return EVERYTHING;  // an infinite value spreads to NaN
    const float margin = std::max(std::abs(lo), std::abs(hi)) * 1e-5f + 1e-5f;
    return {lo - margin, hi + margin};
}

// A whole number this small goes through the spline's steps (multiples of at most 8, sums of
// them) without rounding, so four equal control points give it back exactly.
bool exactThroughSpline(float v) { return v == std::trunc(v) && std::abs(v) <= 1048576.0f; }

// The values on the stretch where key j is the first key not below t (Operation::evaluate):
// between keys j - 1 and j, with the same control points evaluate picks.
ValueRange segmentRange(const Operation& op, int i, int j) {
    const int n = op.keys.count();
    const OpKey& k1 = *op.keys.get(j - 1);
    const OpKey& k2 = *op.keys.get(j);
    if (n == 2) return widened(std::min(k1.value(i), k2.value(i)), std::max(k1.value(i), k2.value(i)));
    const OpKey* p0 = j >= 2 ? op.keys.get(j - 2) : &k1;
    const OpKey* p2 = &k2;
    const OpKey* p3 = j + 1 < n ? op.keys.get(j + 1) : &k2;
    if (k1.kind != KEY_SMOOTH) p0 = &k1;
    if (k2.kind != KEY_SMOOTH) p3 = &k2;
    if (k1.kind == KEY_STEP) p2 = p3 = &k1;
    const float v[4] = {p0->value(i), k1.value(i), p2->value(i), p3->value(i)};
    const float lo = std::min({v[0], v[1], v[2], v[3]}), hi = std::max({v[0], v[1], v[2], v[3]});
    if (lo == hi && exactThroughSpline(lo)) return {lo, lo};
    // With its outer points on its ends the curve is a monotone ease between them; otherwise
    // the outer points' weights (at most 0.075 each, below zero) can carry it beyond its control
    // points by 0.15 of their spread.
    if (p0 == &k1 && p3 == p2) return widened(lo, hi);
    const float overshoot = (hi - lo) * 0.5f;
    return widened(lo - overshoot, hi + overshoot);
}

}  // namespace

ValueRange paramRangeOver(const Operation& op, int i, float from, float to) {
    const int n = op.keys.count();
    if (!op.animated() || n == 0) return exactly(op.param(i));
    for (const OpKey& key : op.keys)
        if (!std::isfinite(key.time) || std::isnan(key.value(i))) return EVERYTHING;
    // Up to the first key's time, the first key's values; then, in stored order, key j rules
    // the times above every earlier key's up to its own; past every key the parameter keeps
    // what an earlier evaluation (or none) left.
    ValueRange r;
    float latest = op.keys.get(0)->time;
    if (from <= latest) r.add(exactly(op.keys.get(0)->value(i)));
    for (int j = 1; j < n; ++j) {
        const float t = op.keys.get(j)->time;
        if (latest < t && latest < to && from <= t) r.add(segmentRange(op, i, j));
        latest = std::max(latest, t);
    }
    if (to > latest) {
        r.add(exactly(op.param(i)));
        r.add(paramRangeOver(op, i, -inf, latest));
    }
    return r;
}

ValueRange heldParamRange(const Operation& op, int i, float from, float to, float start, float end) {
    if (!(start <= end)) return paramRangeAlways(op, i);  // never live (or a NaN time)
    ValueRange r;
    if (from < start) r.add(exactly(op.param(i)));
    if (std::max(from, start) <= std::min(to, end))
        r.add(paramRangeOver(op, i, std::max(from, start), std::min(to, end)));
    if (to > end) {
        r.add(exactly(op.param(i)));
        r.add(paramRangeOver(op, i, start, end));
    }
    return r;
}

}  // namespace orvane
