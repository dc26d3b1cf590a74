// Key-frame evaluation: a uniform Catmull-Rom spline over twelve values, in 32-bit floats.
//
// Every intermediate twelve-value vector is rounded to float before it is used again, and
// the order of the scale/add/subtract steps is fixed, so results are bit-exact (the build
// forbids fused multiply-add).
#include "scene/operation.h"

namespace orvane {
namespace {

struct Vec12 {
    std::array<float, OP_PARAM_COUNT> v{};
};

Vec12 valuesOf(const OpKey& key) {
    Vec12 r;
    for (int i = 0; i < OP_PARAM_COUNT; ++i) r.v[static_cast<std::size_t>(i)] = key.value(i);
    return r;
}

Vec12 scale(float s, const Vec12& a) {
    Vec12 r;
    for (std::size_t i = 0; i < a.v.size(); ++i) r.v[i] = s * a.v[i];
    return r;
}

Vec12 add(const Vec12& a, const Vec12& b) {
    Vec12 r;
    for (std::size_t i = 0; i < a.v.size(); ++i) r.v[i] = a.v[i] + b.v[i];
    return r;
}

Vec12 sub(const Vec12& a, const Vec12& b) {
    Vec12 r;
    for (std::size_t i = 0; i < a.v.size(); ++i) r.v[i] = a.v[i] - b.v[i];
    return r;
}

void store(const Vec12& a, ParamWords& params) {
    for (std::size_t i = 0; i < a.v.size(); ++i) params[i] = std::bit_cast<std::uint32_t>(a.v[i]);
}

}  // namespace

void Operation::evaluate(float t) {
    // K2: the first key in stored order whose time is not below t. Keys are not sorted.
    int k2 = 0;
    const int n = keys.count();
    while (k2 < n && keys.get(k2)->time < t) ++k2;
    if (k2 == n) return;  // no keys, or all earlier than t: keep the parameters

    const OpKey& K2 = *keys.get(k2);
    if (k2 == 0) {
        params = K2.values;
        return;
    }
    const OpKey& K1 = *keys.get(k2 - 1);
    const float u = (t - K1.time) / (K2.time - K1.time);

    if (n == 2) {  // exactly two keys: linear, whatever their kinds
        store(add(scale(1.0f - u, valuesOf(K1)), scale(u, valuesOf(K2))), params);
        return;
    }

    const OpKey* P0 = k2 >= 2 ? keys.get(k2 - 2) : &K1;
    const OpKey* P1 = &K1;
    const OpKey* P2 = &K2;
    const OpKey* P3 = k2 + 1 < n ? keys.get(k2 + 1) : &K2;
    if (K1.kind != KEY_SMOOTH) P0 = &K1;
    if (K2.kind != KEY_SMOOTH) P3 = &K2;
    if (K1.kind == KEY_STEP) P2 = P3 = &K1;

    const Vec12 p0 = valuesOf(*P0), p1 = valuesOf(*P1), p2 = valuesOf(*P2), p3 = valuesOf(*P3);
    const Vec12 A = add(sub(add(scale(-1.0f, p0), scale(3.0f, p1)), scale(3.0f, p2)), p3);
    const Vec12 B = sub(add(sub(scale(2.0f, p0), scale(5.0f, p1)), scale(4.0f, p2)), p3);
    const Vec12 C = add(scale(-1.0f, p0), p2);
    const Vec12 D = scale(2.0f, p1);
    const float u2 = u * u;
    const float u3 = u2 * u;
    store(scale(0.5f, add(add(add(scale(u3, A), scale(u2, B)), scale(u, C)), D)), params);
}

}  // namespace orvane
