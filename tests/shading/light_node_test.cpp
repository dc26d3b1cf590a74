// Light operations and the mapping of registry positions onto the OpenGL light numbers.
#include <gtest/gtest.h>

#include "scene/op_builder.h"
#include "shading/light_node.h"
#include "shading/light_ops.h"

namespace orvane {
namespace {

using test::applyOp;

TEST(LightOps, PositionInThirtySecondsAndColoursIn255thsUnclamped) {
    LightNode light;
    applyOp(light, LIGHT_POSITION, {{0, 64}, {1, 32}, {2, -32}});
    EXPECT_EQ(light.position, (std::array<float, 4>{2, 1, -1, 1}));
    applyOp(light, LIGHT_COLOURS, {{0, 255}, {1, 0}, {2, 51}, {3, 510}, {4, -255}, {5, 0}, {6, 0}, {7, 0}, {8, 255}});
    EXPECT_EQ(light.ambient, (Rgba{1, 0, 0.2f, 1}));
    EXPECT_EQ(light.diffuse, (Rgba{2, -1, 0, 1}));
    EXPECT_EQ(light.specular, (Rgba{0, 0, 1, 1}));
    applyOp(light, 2, {{0, 99}});  // other types are ignored
    EXPECT_EQ(light.position, (std::array<float, 4>{2, 1, -1, 1}));
}

// Lights live from `start` to `end`; the clock's time decides which slots are filled.
TEST(LightSlots, RegistryPositionIMapsToLightIAndGapsStayEmpty) {
    struct Case {
        const char* what;
        std::vector<bool> live;        // per registry light
        std::vector<int> filledSlots;  // slots holding a light, each the light at that position
    };
    const Case cases[] = {
        {"no lights", {}, {}},
        {"second of three not live", {true, false, true}, {0, 2}},
        {"eight live lights: the eighth is ignored",
         {true, true, true, true, true, true, true, true},
         {0, 1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        NodeRegistry registry;
        std::vector<LightNode*> lights;
        for (const bool live : c.live) {
            auto light = std::make_unique<LightNode>();
            light->startTime = live ? 0.0f : 5.0f;
            light->endTime = 10.0f;
            lights.push_back(light.get());
            registry.list(NodeCategory::Light).append(std::move(light));
        }
        ClockNode clock;
        clock.time = 1.0f;
        const auto slots = lightSlots(registry, clock);
        std::vector<int> filled;
        for (int i = 0; i < LIGHT_SLOT_COUNT; ++i) {
            if (slots[static_cast<std::size_t>(i)] == nullptr) continue;
            filled.push_back(i);
            EXPECT_EQ(slots[static_cast<std::size_t>(i)], lights[static_cast<std::size_t>(i)]) << c.what;
        }
        EXPECT_EQ(filled, c.filledSlots) << c.what;
    }
}

}  // namespace
}  // namespace orvane
