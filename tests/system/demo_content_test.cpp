// The demo's own content (content/: the scene, the asset pack and the music embedded in this
// executable), loaded and built headless as the demo builds it: the script reads to its last
// byte, every operation type of every node kind occurs, the camera cuts land on the music's
// beats, the build pass builds every node, and stills at the middle of each section of the music
// are neither black nor alike.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <set>
#include <vector>

#include "mesh/mesh_node.h"
#include "mesh/mesh_ops.h"
#include "scene/float_convert.h"
#include "scene_text/op_catalog.h"
#include "shell/scene_session.h"
#include "system/gl_suite.h"
#include "texture/texture_node.h"
#include "texture/texture_ops.h"

namespace orvane {
namespace {

// The soundtrack: bar 1 starts at 0.95 s, a beat is 0.475 s (126.316 bpm).
constexpr double kFirstBeat = 0.95;
constexpr double kBeat = 0.475;

class DemoContent : public test::GlSuite {
protected:
    static void SetUpTestSuite() {
        GlSuite::SetUpTestSuite();
        if (ready) session = new SceneSession(embeddedContent());
    }
    static void TearDownTestSuite() {
        delete session;
        session = nullptr;
        GlSuite::TearDownTestSuite();
    }
    static PtrList<SceneNode>& nodes(NodeCategory category) { return session->registry->list(category); }

    static inline SceneSession* session = nullptr;
};

// Every operation of a node, both lists.
template <typename Visit>
void forEachOp(const SceneNode& node, Visit&& visit) {
    for (int i = 0; i < node.animOps.count(); ++i) visit(*node.animOps.get(i));
    for (int i = 0; i < node.buildOps.count(); ++i) visit(*node.buildOps.get(i));
}

TEST_F(DemoContent, ScriptReadsCompletelyAndUsesEveryOperationType) {
    const SceneContent content = embeddedContent();
    EXPECT_TRUE(session->scan.complete);
    EXPECT_EQ(session->scan.stopOffset, content.script.size());
    EXPECT_FALSE(content.pack.empty());
    EXPECT_FALSE(content.music.empty());

    for (int c = 0; c < NODE_CATEGORY_COUNT; ++c) {
        const auto category = static_cast<NodeCategory>(c);
        std::set<int> used;
        const auto collect = [&](const Operation& op) { used.insert(op.opType()); };
        if (category == NodeCategory::Clock) {
            forEachOp(*session->clock, collect);
        } else {
            for (int i = 0; i < nodes(category).count(); ++i) forEachOp(*nodes(category).get(i), collect);
        }
        for (const scenetext::OpInfo& op : scenetext::categoryInfo(category).ops) {
            EXPECT_TRUE(used.contains(op.type)) << scenetext::categoryInfo(category).keyword << " " << op.name;
        }
    }
}

TEST_F(DemoContent, TexturesUseMostCombineModesAndSeveralEdgeModes) {
    std::set<std::uint32_t> combine, edge;
    for (int i = 0; i < nodes(NodeCategory::Texture).count(); ++i) {
        forEachOp(*nodes(NodeCategory::Texture).get(i), [&](const Operation& op) {
            const bool combines = op.opType() <= TEX_CLOUDS || op.opType() == TEX_RECALL;
            if (combines) combine.insert((op.word & COMBINE_MODE_MASK) >> COMBINE_MODE_SHIFT);
            const bool samplesNearest =
                (op.opType() == TEX_ROTOZOOM || op.opType() == TEX_TWIRL) && (op.word & (1u << OP_SMOOTH_SHIFT)) == 0;
            if (samplesNearest) edge.insert((op.word & EDGE_MODE_MASK) >> EDGE_MODE_SHIFT);
        });
    }
    EXPECT_GE(combine.size(), 8u);
    EXPECT_GE(edge.size(), 2u);
}

// The first frame of a fixed-step timeline at `fps` (the clock adding 1/fps in 32-bit floats,
// as render and capture run it) on which a step key at `keyTime` has switched on: a step key
// takes effect only after its own time.
long firstFrameAfter(float keyTime, int fps) {
    const float dt = 1.0f / static_cast<float>(fps);
    float t = 0.0f;
    long frame = 0;
    while (!(t > keyTime)) {
        t = t + dt;
        ++frame;
    }
    return frame;
}

TEST_F(DemoContent, CameraCutsLandOnBeatsAndShowAtLeastEightScenes) {
    const Operation& select = *session->clock->animOps.get(0);
    ASSERT_EQ(select.opType(), 0);
    ASSERT_TRUE(select.animated());
    std::set<std::int32_t> cameras;
    int cuts = 0;
    std::int32_t previous = -1;
    for (int i = 0; i < select.keys.count(); ++i) {
        const OpKey& key = *select.keys.get(i);
        const std::int32_t camera = truncToInt32(key.value(0));
        EXPECT_GE(camera, 0);
        EXPECT_LT(camera, nodes(NodeCategory::Camera).count());
        if (i > 0 && camera != previous) {
            ++cuts;
            const double beats = std::round((key.time - kFirstBeat) / kBeat);
            const double beat = kFirstBeat + beats * kBeat;
            EXPECT_NEAR(key.time, beat, 0.001) << "cut to camera " << camera;
            // At 60 fps a bar starts exactly on a frame: the cut shows on that frame, not the next.
            for (const int fps : {30, 60})
                EXPECT_EQ(firstFrameAfter(key.time, fps), static_cast<long>(std::ceil(beat * fps - 1e-6)))
                    << "cut to camera " << camera << " at " << beat << " s, " << fps << " fps";
        }
        cameras.insert(camera);
        previous = camera;
    }
    EXPECT_GE(cameras.size(), 8u);
    EXPECT_GE(cuts, 7);
}

TEST_F(DemoContent, BuildPassBuildsEveryNode) {
    EXPECT_EQ(session->scan.recordCount, nodes(NodeCategory::Texture).count() + nodes(NodeCategory::Mesh).count() +
                                             nodes(NodeCategory::Light).count() + nodes(NodeCategory::Camera).count() +
                                             nodes(NodeCategory::Particles).count() + 1);
    for (int i = 0; i < nodes(NodeCategory::Texture).count(); ++i) {
        EXPECT_NE(static_cast<const TextureNode*>(nodes(NodeCategory::Texture).get(i))->glTexture, 0u)
            << "texture " << i;
    }
    for (int i = 0; i < nodes(NodeCategory::Mesh).count(); ++i) {
        const auto& mesh = *static_cast<const MeshNode*>(nodes(NodeCategory::Mesh).get(i));
        bool instance = false;
        forEachOp(mesh, [&](const Operation& op) { instance = instance || op.opType() == MESH_INSTANCE; });
        if (instance) {
            ASSERT_NE(mesh.sharedGeometry, nullptr) << "mesh " << i;
            EXPECT_GT(mesh.sharedGeometry->vertexCount(), 0) << "mesh " << i;
        } else if (mesh.buildOps.count() > 0) {
            // Built: triangles in buffers, or 3D text.
            const bool triangles = mesh.geometry.vertexCount() > 0 && mesh.geometry.vertexBuffer != 0;
            EXPECT_TRUE(triangles || !mesh.text.string.empty()) << "mesh " << i;
        }
    }
}

// The mean of the red, green and blue bytes of the frame, and the frame itself downsampled to
// 16 x 12 cells for comparing frames.
struct Still {
    double mean = 0.0;
    std::array<double, 16 * 12> cells{};
};

Still readStill() {
    constexpr int W = 640, H = 480;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(W) * H * 4);
    glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    Still still;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * W + static_cast<std::size_t>(x)) * 4];
            const double v = (p[0] + p[1] + p[2]) / 3.0;
            still.mean += v;
            still.cells[static_cast<std::size_t>(y / 40 * 16 + x / 40)] += v / (40.0 * 40.0);
        }
    }
    still.mean /= static_cast<double>(W) * H;
    return still;
}

double difference(const Still& a, const Still& b) {
    double sum = 0.0;
    for (std::size_t i = 0; i < a.cells.size(); ++i) sum += std::abs(a.cells[i] - b.cells[i]);
    return sum / static_cast<double>(a.cells.size());
}

TEST_F(DemoContent, StillsAtTheMiddleOfEverySectionAreNeitherBlackNorAlike) {
    // Middles of intro, build, main theme, drift, breakdown, rise, finale and outro.
    const std::array<float, 8> middles{8.55f, 21.85f, 42.75f, 69.35f, 84.55f, 92.15f, 111.15f, 135.675f};
    std::vector<Still> stills;
    // The other tests only read operations and built nodes, which stepping the clock leaves alone.
    SceneSession& timeline = *session;
    ASSERT_EQ(timeline.clock->time, 0.0f);
    const float dt = 0.1f;
    for (const float t : middles) {
        while (timeline.clock->time + dt * 0.5f < t) {
            timeline.advance(dt);
            if (timeline.clock->time + dt * 3.5f >= t) timeline.render();  // the capture texture's last frames
        }
        timeline.render();
        stills.push_back(readStill());
        EXPECT_GT(stills.back().mean, 25.0) << "nearly black at " << t << " s";
    }
    for (std::size_t i = 1; i < stills.size(); ++i) {
        EXPECT_GT(difference(stills[i - 1], stills[i]), 10.0) << middles[i - 1] << " s and " << middles[i] << " s";
    }
}

}  // namespace
}  // namespace orvane
