// The mesh pass's draw lists: which meshes are listed where, and the order they are drawn in.
#include <gtest/gtest.h>

#include <vector>

#include "render/mesh_pass.h"

namespace orvane {
namespace {

std::vector<float> distances(const std::vector<MeshDrawEntry>& entries) {
    std::vector<float> d;
    for (const MeshDrawEntry& e : entries) d.push_back(e.distance);
    return d;
}

TEST(MeshSort, NearFirstAscendsFarFirstDescendsAndTiesKeepRegistryOrder) {
    MeshNode a, b, c, d;
    const std::vector<MeshDrawEntry> entries = {{&a, 5}, {&b, 2}, {&c, 5}, {&d, 9}};
    std::vector<MeshDrawEntry> near = entries;
    sortMeshEntries(near, true);
    EXPECT_EQ(distances(near), (std::vector<float>{2, 5, 5, 9}));
    EXPECT_EQ(near[1].mesh, &a);  // a before c in both orders: equal distances never swap
    EXPECT_EQ(near[2].mesh, &c);

    std::vector<MeshDrawEntry> far = entries;
    sortMeshEntries(far, false);
    EXPECT_EQ(distances(far), (std::vector<float>{9, 5, 5, 2}));
    EXPECT_EQ(far[1].mesh, &a);
    EXPECT_EQ(far[2].mesh, &c);

    std::vector<MeshDrawEntry> none;
    sortMeshEntries(none, true);
    EXPECT_TRUE(none.empty());
}

TEST(MeshSort, LiveMeshesGoToTheOpaqueOrBlendedListWithTheirEyeDistance) {
    NodeRegistry registry;
    struct Placed {
        float x;
        std::int32_t blendMode;
        bool live;
    };
    const Placed placements[] = {{3, 0, true}, {4, 1, true}, {100, 0, false}, {-5, 2, true}, {0, 0, true}};
    std::vector<MeshNode*> meshes;
    for (const Placed& s : placements) {
        auto mesh = std::make_unique<MeshNode>();
        mesh->position = {s.x, 4, 0};
        mesh->material.blendMode = s.blendMode;
        mesh->startTime = s.live ? 0.0f : 50.0f;
        mesh->endTime = 60.0f;
        meshes.push_back(mesh.get());
        registry.list(NodeCategory::Mesh).append(std::move(mesh));
    }
    ClockNode clock;
    clock.time = 10.0f;
    std::vector<MeshDrawEntry> opaque, blended;
    collectMeshEntries(registry, clock, Vec3{0, 0, 0}, opaque, blended);
    ASSERT_EQ(opaque.size(), 2u);
    EXPECT_EQ(opaque[0].mesh, meshes[0]);
    EXPECT_EQ(opaque[0].distance, 5.0f);  // (3, 4, 0) from the eye
    EXPECT_EQ(opaque[1].mesh, meshes[4]);
    EXPECT_EQ(opaque[1].distance, 4.0f);
    ASSERT_EQ(blended.size(), 2u);  // blend mode 1 (alpha test) is drawn with the blended ones
    EXPECT_EQ(blended[0].mesh, meshes[1]);
    EXPECT_EQ(blended[1].mesh, meshes[3]);
    EXPECT_GE(opaque.capacity(), 5u);  // sized for every mesh, live or not

    clock.time = 55.0f;  // the far mesh is live now; the lists start over
    collectMeshEntries(registry, clock, Vec3{0, 0, 0}, opaque, blended);
    EXPECT_EQ(opaque.size(), 3u);
}

}  // namespace
}  // namespace orvane
