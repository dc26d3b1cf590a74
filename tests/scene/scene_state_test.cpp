// Starting a scene: one reset puts every piece of per-scene state back, whatever the scene
// before left, and takes what the new scene starts with.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>

#include "camera/camera_node.h"  // cachedFov
#include "mesh/mesh_node.h"
#include "particles/particle_node.h"
#include "scene/active_registry.h"
#include "scene/scene_state.h"
#include "scene/asset_pack.h"
#include "texture/texture_node.h"
#include "texture/texture_work.h"

namespace orvane {
namespace {

class SceneStateReset : public ::testing::Test {
protected:
    // Leaves every piece of state as a played scene would: none at its start value.
    void dirty() {
        sceneState.reset(&previous, pack, &capture);
        particleRandom();
        textureRandom();
        textureWork().storeSlots[3][7] = 0xDEADBEEFu;
        setWorkingSize(64);
        sceneState.cachedFov = 33.0f;  // as a camera's first frame leaves it
    }
    void TearDown() override { sceneState.reset(); }

    NodeRegistry previous, next;
    TextureNode capture;
    std::array<std::byte, 4> pack{};
};

TEST_F(SceneStateReset, EveryPieceBackToItsStartAndTheNewSceneTaken) {
    dirty();
    ASSERT_NE(particleSeed, PARTICLE_SEED_START);
    ASSERT_NE(textureWork().textureSeed, TEXTURE_SEED_START);

    const std::array<std::byte, 2> nextPack{};
    sceneState.reset(&next, nextPack, nullptr);

    const SceneState start;
    EXPECT_EQ(activeRegistry(), &next);
    EXPECT_EQ(assetPack().data(), nextPack.data());
    EXPECT_EQ(assetPack().size(), nextPack.size());
    EXPECT_EQ(meshCaptureTexture, nullptr);
    EXPECT_EQ(particleSeed, start.particleSeed);
    EXPECT_EQ(cachedFov, start.cachedFov);
    EXPECT_EQ(textureWork().textureSeed, TEXTURE_SEED_START);
    EXPECT_EQ(textureWork().storeSlots[3][7], 0u);
    EXPECT_EQ(textureWork().workSize, 0);
}

TEST_F(SceneStateReset, NothingNamedAfterTheSceneEnds) {
    dirty();
    sceneState.reset();
    EXPECT_EQ(activeRegistry(), nullptr);
    EXPECT_TRUE(assetPack().empty());
    EXPECT_EQ(meshCaptureTexture, nullptr);
    EXPECT_EQ(activeRegistryNode(NodeCategory::Texture, 0), nullptr);
}

}  // namespace
}  // namespace orvane
