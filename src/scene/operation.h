// Operation and OpKey: one step in making or animating a node, and its key-frames.
//
// Parameters and key values are kept as raw 32-bit words, exactly as the scene script
// stores them: an operation type may read a parameter as a float, an integer or packed
// bytes, and every bit pattern (NaN payloads included) must survive loading and writing.
// `evaluate` works in 32-bit floats and writes all twelve parameters as floats.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <string>

#include "scene/ptr_list.h"

namespace orvane {

inline constexpr int OP_PARAM_COUNT = 12;
inline constexpr std::uint32_t OP_TYPE_MASK = 0x000000FFu;  // bits 0-7
inline constexpr std::uint32_t OP_ENABLED = 0x00400000u;    // bit 22
inline constexpr std::uint32_t OP_ANIMATED = 0x00800000u;   // bit 23

// Interpolation kinds of a key; any kind other than step and smooth behaves as local.
inline constexpr std::uint8_t KEY_STEP = 0;
inline constexpr std::uint8_t KEY_LOCAL = 1;
inline constexpr std::uint8_t KEY_SMOOTH = 2;

using ParamWords = std::array<std::uint32_t, OP_PARAM_COUNT>;

struct OpKey {
    float time = 0.0f;  // seconds on the timeline
    std::uint8_t kind = KEY_SMOOTH;
    ParamWords values{};  // twelve floats, stored raw

    float value(int i) const { return std::bit_cast<float>(values[static_cast<std::size_t>(i)]); }
};

struct Operation {
    std::uint32_t word = OP_ENABLED;
    ParamWords params{};
    std::string name;     // empty: the operation has no name
    PtrList<OpKey> keys;  // in stored order, never sorted

    std::uint8_t opType() const { return static_cast<std::uint8_t>(word & OP_TYPE_MASK); }
    bool enabled() const { return (word & OP_ENABLED) != 0; }
    bool animated() const { return (word & OP_ANIMATED) != 0; }

    float param(int i) const { return std::bit_cast<float>(params[static_cast<std::size_t>(i)]); }
    void setParam(int i, float v) { params[static_cast<std::size_t>(i)] = std::bit_cast<std::uint32_t>(v); }

    // Sets the parameters from the key-frames at time t (seconds); see operation.cpp.
    void evaluate(float t);
};

}  // namespace orvane
