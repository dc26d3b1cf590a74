// The worst frame of a scene, counted from its operations: triangles with copies, instances,
// cull mode 2, the capture pass and particles, only what is live at one moment; full-screen
// passes of the costliest camera; and the message when a figure is over its limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mesh/mesh_file_format.h"
#include "orvane_tool/files/pack_file.h"
#include "scene_text/frame_cost.h"
#include "scene_text/scene_text.h"

namespace orvane::scenetext {
namespace {

// Compiles the text and records a failure with the error formatted under the name "scene". It
// still hands back the document the result holds, so a broken case fails its expectations rather
// than stopping the test.
SceneDocument compiled(const std::string& text) {
    CompileResult result = compileSceneText(text);
    EXPECT_TRUE(result.ok) << formatTextError(result.error, "scene");
    return std::move(result.document);
}

// A sphere of 8 x 4 segments is 64 triangles; every mesh is drawn twice a frame (the capture
// pass and the main one).
TEST(FrameCost, CountsTheTrianglesOfTheWorstMoment) {
    const std::string sphere = "MESH_SPHERE around=8 pole_to_pole=4";
    // One row per scene: the expected worst-frame triangles, the moment they occur and the
    // heaviest node. Three copies draw the sphere four times, 4 × 64 × 2 = 512. Animated copies
    // take their largest key, 9, so 10 × 64 × 2 = 1280. A 3 × 2 grid is 12 triangles and a 5 × 2
    // tube is 20, doubled to 24 and 40, so the tube, mesh 1, is heaviest.
    const struct {
        const char* what;
        std::string text;
        std::int64_t triangles;
        float time;
        int heaviest;  // mesh position (particles: 100 + position)
    } cases[] = {
        {"one mesh, both passes", "mesh { build { " + sphere + " } }", 128, 0, 0},
        {"copies", "mesh { anim { MESH_COPIES count=3 } build { " + sphere + " } }", 512, 0, 0},
        {"the largest key of animated copies",
         "mesh { anim { MESH_COPIES animated count=1 key 0 count=1 key 5 count=9 } build { " + sphere + " } }", 1280,
         0, 0},
        {"a disabled operation draws nothing more",
         "mesh { anim { MESH_COPIES disabled count=3 } build { " + sphere + " } }", 128, 0, 0},
        {"grid and tube", "mesh { build { MESH_GRID columns=3 rows=2 } }\nmesh { build { MESH_TUBE around=5 along=2 } }",
         24 + 40, 0, 1},
        {"the larger of two primitives", "mesh { build { MESH_GRID columns=3 rows=2 " + sphere + " } }", 128, 0, 0},
        {"an instance draws the other mesh's geometry, with its own copies",
         "mesh @s { build { " + sphere + " } }\nmesh { anim { MESH_INSTANCE mesh=@s MESH_COPIES count=1 } }",
         128 + 256, 0, 1},
        {"cull mode 2 draws the geometry twice, for instances too",
         "mesh @s { anim { MESH_RENDER_STATE depth_write=1 cull_mode=2 } build { " + sphere +
             " } }\nmesh { anim { MESH_INSTANCE mesh=@s } }",
         256 + 256, 0, 0},
        {"meshes live at different moments are not added",
         "mesh start=0 end=10 { build { " + sphere + " } }\nmesh start=20 end=30 { build { MESH_SPHERE around=16 "
                                                      "pole_to_pole=8 } }",
         512, 20, 1},
        {"meshes live together are",
         "mesh start=0 end=25 { build { " + sphere + " } }\nmesh start=20 end=30 { build { MESH_SPHERE around=16 "
                                                      "pole_to_pole=8 } }",
         640, 20, 1},
        {"a node past the end of the timeline is never drawn", "mesh start=200 end=300 { build { " + sphere + " } }",
         0, 0, -1},
        {"two triangles a particle", "particles { anim { PART_SHAPE count=100 } }\nmesh { build { " + sphere + " } }",
         328, 0, 100},
    };
    // Every case is priced with an empty pack, since none of these scenes reads a mesh file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FrameCost cost = worstFrameCost(compiled(c.text), {});
        EXPECT_EQ(cost.triangles, c.triangles);
        // The time is the moment of the worst frame. With meshes live at 0–10 and 20–30, only the
        // 16 × 8 sphere is drawn at 20, so 256 × 2 = 512. Once both are live there, the frame
        // costs 128 + 512 = 640.
        EXPECT_EQ(cost.time, c.time);
        // Particles and meshes are folded into one number so a single expected value can name
        // either; a particle node at position 0 reads as 100.
        const int heaviest = cost.heaviest.category == NodeCategory::Particles ? 100 + cost.heaviest.position
                                                                              : cost.heaviest.position;
        // A negative expectation skips the check, as for a scene where nothing is ever drawn and
        // no node is the heaviest.
        if (c.heaviest >= 0) {
            EXPECT_EQ(heaviest, c.heaviest);
        }
        // Every scene here stays within the limits, so none may report a breach.
        EXPECT_FALSE(frameCostBreach(cost));
    }
}

TEST(FrameCost, MeshFilesCountTheTrianglesOfTheirPackEntry) {
    // One triangle's three corners; the six indices draw it twice, once with each winding, so the
    // file holds two triangles.
    const MeshFileVertex corners[3] = {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {0, 1, 0, 0, 1}};
    const std::uint16_t indices[6] = {0, 1, 2, 2, 1, 0};
    std::vector<std::byte> pack;
    // Only "m.msh" goes into the pack; the second mesh names a file that is not in it.
    tool::appendPackEntry(pack, "m.msh", writeMeshFile(corners, indices));
    const SceneDocument document = compiled("mesh { build { MESH_FILE \"m.msh\" } }\n"
                                            "mesh { build { MESH_FILE \"gone.msh\" } }");
    // The found file counts 2 triangles drawn in both passes, giving 4, and the file not found
    // adds nothing. With an empty pack, neither file adds anything.
    EXPECT_EQ(worstFrameCost(document, pack).triangles, 4);
    EXPECT_EQ(worstFrameCost(document, {}).triangles, 0);
}

// Two cameras: the first costs only its 2 glow passes, and the second is the costliest, so it is
// the one reported.
TEST(FrameCost, CountsTheFullScreenPassesOfTheCostliestCamera) {
    const FrameCost cost = worstFrameCost(compiled("camera { anim { CAM_GLOW spread=1 count=2 } }\n"
                                                   "camera { anim {\n"
                                                   "  CAM_GLOW spread=1 count=4\n"
                                                   "  CAM_RING_BLUR radius=2 copies=6\n"
                                                   "  CAM_RING_BLUR radius=2 copies=6\n"
                                                   "  CAM_RING_BLUR radius=2 copies=0\n"
                                                   "  CAM_OVERLAY texture=0\n"
                                                   "  CAM_OVERLAY texture=0\n"
                                                   "  CAM_OVERLAY disabled texture=0\n"
                                                   "  CAM_BACKGROUND texture=0\n"
                                                   "  CAM_FADE alpha=50 } }\n"),
                                          {});
    // The sum is four glow passes, 7 for each ring blur of 6 copies, nothing for the blur of 0
    // copies, 2 for the enabled overlays (the disabled one costs none), then 1 each for the
    // background and the fade: 22 in all.
    EXPECT_EQ(cost.screenPasses, 4 + 7 + 7 + 2 + 1 + 1);
    EXPECT_EQ(cost.screenPassCamera.position, 1);
}

// Every count within its own limit, and yet two billion triangles a frame (four meshes of
// 524,288 triangles, 1,025 draws each, twice): over the frame limit, pointed at the heaviest
// mesh. A camera of ring blurs within their copy limit is over the pass limit.
TEST(FrameCost, AFigureOverItsLimitIsABreachAtTheNodeThatCostsMost) {
    // A 512 × 512 sphere of 524,288 triangles is drawn 1,025 times by its copies; each of the
    // three instances repeats that geometry with copies of its own.
    std::string text = "mesh @s { anim { MESH_COPIES count=1024 } build { MESH_SPHERE around=512 pole_to_pole=512 } }\n";
    for (int i = 0; i < 3; ++i) text += "mesh { anim { MESH_INSTANCE mesh=@s MESH_COPIES count=1024 } }\n";
    const FrameCost cost = worstFrameCost(compiled(text), {});
    // Each of the four meshes draws 524,288 × 1,025 × 2 = 1,074,790,400 triangles, 4,299,161,600
    // together, even though no single count passes its own limit.
    EXPECT_EQ(cost.triangles, std::int64_t{524288} * 1025 * 2 * 4);
    const auto breach = frameCostBreach(cost);
    ASSERT_TRUE(breach);
    EXPECT_EQ(breach->node.category, NodeCategory::Mesh);
    // The four meshes cost the same; the breach names the first, mesh 0, and gives its share in
    // the message.
    EXPECT_EQ(breach->node.position, 0);
    EXPECT_EQ(breach->message, "at 0 s a frame draws 4299161600 triangles, over the limit of " +
                                   std::to_string(FRAME_TRIANGLE_LIMIT) +
                                   " (meshes with their copies and instances, twice for the capture pass, and two per "
                                   "particle); this mesh draws 1074790400 of them");

    // The empty first camera costs nothing. The second holds three ring blurs of 256 copies at 257
    // passes each, 771 in all, which breaches the pass limit at camera 1.
    std::string rings = "camera { }\ncamera { anim {";
    for (int i = 0; i < 3; ++i) rings += " CAM_RING_BLUR radius=1 copies=256";
    const auto passes = frameCostBreach(worstFrameCost(compiled(rings + " } }"), {}));
    ASSERT_TRUE(passes);
    EXPECT_EQ(passes->node.category, NodeCategory::Camera);
    EXPECT_EQ(passes->node.position, 1);
    EXPECT_EQ(passes->message, "this camera draws 771 full-screen passes a frame, over the limit of " +
                                   std::to_string(FRAME_SCREEN_PASS_LIMIT) +
                                   " (glow and ring-blur copies, overlays, background and fade)");
}

}  // namespace
}  // namespace orvane::scenetext
