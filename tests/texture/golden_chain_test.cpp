// Whole texture chains, as the build pass makes them, against recorded image hashes. Each
// operation has its own formula-based tests; these guard what they make together (order of
// operations, state carried between nodes: store slots and the random sequence) against
// unintended change. A deliberate change to an operation's output updates the hashes here.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "scene/scene_loader.h"
#include "scene_text/scene_text.h"
#include "shell/node_factory.h"
#include "texture/texture_node.h"
#include "texture/texture_work.h"

namespace orvane {
namespace {

constexpr std::uint64_t GOLDEN_0 = 0x681506cc9e708ade, GOLDEN_1 = 0x5cd452bb27274048, GOLDEN_2 = 0x51c0dd5072863e49;

constexpr const char* CHAINS = R"(
texture start=0 end=145 {           # a warm plasma, blurred and tinted, stored in slot 2
  build {
    TEX_FILL red=20 green=24 blue=40 alpha=255
    TEX_PLASMA blend=BLEND_ADD phase_y=32 freq_x=2 freq_y=3 red=160 green=90 blue=40
    TEX_BLUR radius=4 gain=16
    TEX_TINT red=255 green=200 blue=160
    TEX_STORE slot=2
  }
}
texture start=0 end=145 {           # clouds at 128, twirled and turned into a normal map
  build {
    TEX_RESIZE size=128
    TEX_CLOUDS zoom=16
    TEX_TWIRL smooth x=64 y=64 amount=90 radius=100
    TEX_NORMALMAP strength=40
  }
}
texture start=0 end=145 {           # discs and dots over the first texture, rotated
  build {
    TEX_RECALL slot=2
    TEX_DISC blend=BLEND_AVG smooth x=128 y=128 radius=80 red=255 green=220 blue=180
    TEX_DOTS blend=BLEND_MAX count=20 seed=7 red=255 green=255 blue=255
    TEX_ROTOZOOM edge=EDGE_MIRROR x=128 y=128 zoom=200 angle=30
    TEX_CONTRAST brightness=10 contrast=140
  }
}
)";

std::uint64_t hashPixels(const std::vector<std::uint32_t>& pixels) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const std::uint32_t word : pixels)
        for (int b = 0; b < 4; ++b) h = (h ^ ((word >> (8 * b)) & 0xFF)) * 0x100000001b3ull;
    return h;
}

TEST(GoldenTextureChains, BuildToTheRecordedImages) {
    const auto compiled = scenetext::compileSceneText(CHAINS);
    ASSERT_TRUE(compiled.ok) << compiled.error.line << ": " << compiled.error.message;
    const std::vector<std::byte> script = scenetext::writeSceneScript(compiled.document);
    resetTextureWork();
    NodeRegistry registry;
    ClockNode clock;
    loadScene(script, registry, clock, makeSceneNode);
    const std::uint64_t expected[] = {GOLDEN_0, GOLDEN_1, GOLDEN_2};
    int index = 0;
    for (SceneNode& node : registry.list(NodeCategory::Texture)) {
        node.applyBuildOps();  // the texture build without the upload
        node.applyAnimOps();
        const auto& texture = static_cast<TextureNode&>(node);
        char hex[20];
        std::snprintf(hex, sizeof hex, "0x%016llx", static_cast<unsigned long long>(hashPixels(texture.pixels)));
        EXPECT_EQ(hashPixels(texture.pixels), expected[index]) << "texture " << index << " hashes to " << hex;
        ++index;
    }
    EXPECT_EQ(index, 3);
    resetTextureWork();
}

}  // namespace
}  // namespace orvane
