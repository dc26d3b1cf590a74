// Helpers for the mesh tests: mesh operations built from their type and parameters, meshes
// built by a list of operations, and a fixture whose registry is the active one.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>

#include "mesh/mesh_node.h"
#include "mesh/mesh_ops.h"
#include "scene/active_registry.h"
#include "scene/op_builder.h"
#include "scene/operation.h"
#include "scene/scene_state.h"

namespace orvane::test {

// An enabled mesh operation of `type` with parameters by index.
inline Operation meshOp(std::uint8_t type, std::initializer_list<std::pair<int, float>> params = {}) {
    return makeOp(type, params);
}

inline void apply(MeshNode& mesh, std::uint8_t type, std::initializer_list<std::pair<int, float>> params = {}) {
    Operation op = meshOp(type, params);
    mesh.applyOp(op);
}

// Same bits, so -0 differs from 0 and equal NaNs compare equal.
inline bool sameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
inline bool sameBits(const Vec3& a, const Vec3& b) {
    return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
}

#define EXPECT_VEC3_NEAR(actual, ex, ey, ez, tolerance) \
    do {                                                \
        const ::orvane::Vec3 v_ = (actual);             \
        EXPECT_NEAR(v_.x, (ex), (tolerance)) << "x";    \
        EXPECT_NEAR(v_.y, (ey), (tolerance)) << "y";    \
        EXPECT_NEAR(v_.z, (ez), (tolerance)) << "z";    \
    } while (false)

#define EXPECT_VEC3_EQ(actual, ex, ey, ez)  \
    do {                                    \
        const ::orvane::Vec3 v_ = (actual); \
        EXPECT_EQ(v_.x, (ex)) << "x";       \
        EXPECT_EQ(v_.y, (ey)) << "y";       \
        EXPECT_EQ(v_.z, (ez)) << "z";       \
    } while (false)

// A registry that is the active one for the length of the test.
class MeshRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { sceneState.reset(&registry); }
    void TearDown() override { sceneState.reset(); }

    template <typename Node>
    Node& add(NodeCategory category) {
        return *registry.list(category).append(std::make_unique<Node>());
    }

    NodeRegistry registry;
};

}  // namespace orvane::test
