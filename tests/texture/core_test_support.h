// Helpers for the texture core tests (working state, dispatcher, combine modes, store slots,
// node, asset pack): texture operations built from their op-word fields, and a fixture that
// starts every test from the start-up working state.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "scene/operation.h"
#include "scene/scene_state.h"
#include "texture/texture_ops.h"
#include "texture/texture_work.h"

namespace orvane::test {

// An enabled texture operation of `type` with combine `mode` and parameters by index.
inline Operation textureOp(std::uint8_t type, std::uint8_t mode = 0,
                           std::initializer_list<std::pair<int, float>> params = {}) {
    Operation op;
    op.word = OP_ENABLED | static_cast<std::uint32_t>(mode) << COMBINE_MODE_SHIFT | type;
    for (const auto& [index, value] : params) op.setParam(index, value);
    return op;
}

// An image of n x n words, all `value`.
inline std::vector<std::uint32_t> imageOf(std::int32_t n, std::uint32_t value) {
    return std::vector<std::uint32_t>(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), value);
}

class TextureCoreTest : public ::testing::Test {
protected:
    void SetUp() override { sceneState.reset(); }
    void TearDown() override { sceneState.reset(); }
};

}  // namespace orvane::test
