// SceneNode: liveness, applying the two operation lists, the per-frame update, and the order
// in which the registry destroys its nodes.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/scene_node.h"

namespace orvane {
namespace {

// Comparisons with a quiet NaN are all false, so this value checks that liveness needs both bounds
// to hold rather than treating any failed comparison as "inside".
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Records every operation handed to applyOp, with parameter 0 as it was at that moment.
struct Applied {
    // Compared by address only, to tell which operation the node handed over; the tests never read
    // through it.
    const Operation* op;
    // Copied at the moment of the call, because a later update rewrites the operation's parameters
    // and reading them afterwards would show the newer value.
    float param0;
};

// Replaces applyOp with a recorder, so the base class's own walk over the lists decides which
// operations arrive here and in what order.
class RecordingNode : public SceneNode {
public:
    void applyOp(Operation& op) override { applied.push_back({&op, op.param(0)}); }
    std::vector<Applied> applied;
};

// The list takes ownership through append; the returned pointer is kept only as the operation's
// identity for the expected sequences.
Operation* addOp(PtrList<Operation>& list, std::uint32_t word, float param0 = 0.0f) {
    auto op = std::make_unique<Operation>();
    op->word = word;
    op->setParam(0, param0);
    return list.append(std::move(op));
}

// Key values are 32-bit words, so the float goes in as its bit pattern; param(0) reading back the
// same float shows the key value was copied word for word.
void addKey(Operation& op, float time, float value0) {
    auto key = std::make_unique<OpKey>();
    key->time = time;
    key->values[0] = std::bit_cast<std::uint32_t>(value0);
    op.keys.append(std::move(key));
}

// Drops the recorded parameter so a test can compare just the sequence of operations applied.
std::vector<const Operation*> appliedOps(const RecordingNode& node) {
    std::vector<const Operation*> ops;
    for (const Applied& a : node.applied) ops.push_back(a.op);
    return ops;
}

// ---- liveness ---------------------------------------------------------------------------

TEST(SceneNodeLiveness, BothEndsInclusiveAndNaNNeverLive) {
    SceneNode node;
    node.startTime = 10.0f;
    node.endTime = 20.0f;
    struct Case {
        float t;
        bool live;
    };
    // Both ends count as live with no tolerance: nextafter gives the nearest float just outside 10
    // and just past 20, and neither is live.
    for (const Case& c :
         {Case{10.0f, true}, Case{20.0f, true}, Case{15.0f, true}, Case{9.5f, false}, Case{20.5f, false},
          Case{std::nextafter(10.0f, 0.0f), false}, Case{std::nextafter(20.0f, 30.0f), false}, Case{kNaN, false}})
        EXPECT_EQ(node.isLiveAt(c.t), c.live) << "t = " << c.t;
}

// A NaN at either bound makes the node never live, even at 15, which lies inside the other bound.
TEST(SceneNodeLiveness, NaNLifetimeEndMakesTheNodeNeverLive) {
    SceneNode node;
    node.startTime = kNaN;
    node.endTime = 20.0f;
    EXPECT_FALSE(node.isLiveAt(15.0f));
    node.startTime = 10.0f;
    node.endTime = kNaN;
    EXPECT_FALSE(node.isLiveAt(15.0f));
}

// A default node is live at 0 but not at 0.001, so its lifetime is the single instant 0; both
// operation lists start empty.
TEST(SceneNodeLiveness, NewNodeIsLiveOnlyAtZero) {
    SceneNode node;
    EXPECT_TRUE(node.isLiveAt(0.0f));
    EXPECT_FALSE(node.isLiveAt(0.001f));
    EXPECT_EQ(node.animOps.count(), 0);
    EXPECT_EQ(node.buildOps.count(), 0);
}

// ---- applying the lists -----------------------------------------------------------------

TEST(SceneNodeApply, EachListAppliesOnlyItsEnabledOpsInOrder) {
    // Only the OP_ENABLED bit decides; the list's own order is kept, and each apply call walks one
    // list only.
    RecordingNode node;
    // Bits other than OP_ENABLED (type, operands, OP_ANIMATED, the top byte) do not matter.
    Operation* a1 = addOp(node.animOps, OP_ENABLED | 0x07);
    addOp(node.animOps, 0x00000001u);
    addOp(node.animOps, OP_ANIMATED | 0xFF00FFFFu);  // type, operands, top byte; no OP_ENABLED
    // Every bit is set here, OP_ENABLED among them, so this operation is applied.
    Operation* a4 = addOp(node.animOps, 0xFFFFFFFFu);
    Operation* b1 = addOp(node.buildOps, OP_ENABLED | OP_ANIMATED);
    addOp(node.buildOps, 0);
    Operation* b3 = addOp(node.buildOps, OP_ENABLED);

    node.applyAnimOps();
    EXPECT_EQ(appliedOps(node), (std::vector<const Operation*>{a1, a4}));
    // Cleared so the next check sees only what applyBuildOps hands over.
    node.applied.clear();
    node.applyBuildOps();
    EXPECT_EQ(appliedOps(node), (std::vector<const Operation*>{b1, b3}));
}

// ---- the per-frame update ---------------------------------------------------------------

TEST(SceneNodeUpdate, AnimatedButDisabledOpTakesKeyValuesAndIsNeverApplied) {
    // Even with OP_ENABLED clear, update still evaluates the keys into the parameters. At t = 5,
    // halfway between (0, 1) and (10, 11), param 0 becomes 1 + 0.5 × (11 − 1) = 6; at t = 10 it
    // takes the last key's 11 exactly.
    RecordingNode node;
    Operation* op = addOp(node.animOps, OP_ANIMATED, 99.0f);
    addKey(*op, 0.0f, 1.0f);
    addKey(*op, 10.0f, 11.0f);

    node.update(5.0f, 0.016f);
    EXPECT_EQ(op->param(0), 6.0f);
    node.update(10.0f, 0.016f);
    EXPECT_EQ(op->param(0), 11.0f);
    EXPECT_TRUE(node.applied.empty());
}

TEST(SceneNodeUpdate, EnabledOpWithoutKeysIsReappliedEveryUpdateUnchanged) {
    RecordingNode node;
    Operation* op = addOp(node.animOps, OP_ENABLED, 3.5f);
    // A copy of every parameter word, so the final check shows update wrote none of them, not only
    // param 0.
    const ParamWords before = op->params;
    for (float t : {0.0f, 1.0f, 2.0f}) node.update(t, 1.0f);
    ASSERT_EQ(node.applied.size(), 3u);
    for (const Applied& a : node.applied) {
        EXPECT_EQ(a.op, op);
        EXPECT_EQ(a.param0, 3.5f);
    }
    EXPECT_EQ(op->params, before);
}

// Keys count only with OP_ANIMATED: the key at 0 with value 7 is ignored, and 3.5 is both what
// gets applied and what stays afterwards.
TEST(SceneNodeUpdate, KeysOfAnOpWithoutAnimatedFlagAreIgnored) {
    RecordingNode node;
    Operation* op = addOp(node.animOps, OP_ENABLED, 3.5f);
    addKey(*op, 0.0f, 7.0f);
    node.update(0.0f, 0.0f);
    ASSERT_EQ(node.applied.size(), 1u);
    EXPECT_EQ(node.applied[0].param0, 3.5f);
    EXPECT_EQ(op->param(0), 3.5f);
}

// Operations are applied in list order. The animated one is applied at t = 1.5, which is 1.5/4 of
// the way from 0 to 8, giving 3. A dt of 100 sits far from t, so evaluating at dt would give some
// other value.
TEST(SceneNodeUpdate, EvaluatesAtTheGivenTimeBeforeApplying) {
    RecordingNode node;
    Operation* first = addOp(node.animOps, OP_ENABLED, 1.0f);
    Operation* animated = addOp(node.animOps, OP_ENABLED | OP_ANIMATED);
    addKey(*animated, 0.0f, 0.0f);
    addKey(*animated, 4.0f, 8.0f);
    node.update(1.5f, 100.0f);
    ASSERT_EQ(node.applied.size(), 2u);
    EXPECT_EQ(node.applied[0].op, first);
    EXPECT_EQ(node.applied[1].op, animated);
    EXPECT_EQ(node.applied[1].param0, 3.0f) << "applied with the value evaluated at t, not dt";
}

// The per-frame update leaves buildOps alone: even an enabled, animated operation with a key is
// neither evaluated nor applied, so param 0 keeps 42.
TEST(SceneNodeUpdate, BuildOpsAreNeverTouched) {
    RecordingNode node;
    Operation* op = addOp(node.buildOps, OP_ENABLED | OP_ANIMATED, 42.0f);
    addKey(*op, 0.0f, 7.0f);
    node.update(0.0f, 0.0f);
    node.update(1.0f, 0.0f);
    EXPECT_TRUE(node.applied.empty());
    EXPECT_EQ(op->param(0), 42.0f);
}

// ---- destruction order ------------------------------------------------------------------

class LoggingNode : public SceneNode {
public:
    // Appends its id and a space to the shared string when destroyed, so the string records the
    // order of destruction.
    LoggingNode(std::string* log, std::string id) : log_(log), id_(std::move(id)) {}
    ~LoggingNode() override { *log_ += id_ + " "; }

private:
    // Not owned; the string must outlive every node, which is why the test declares it outside the
    // registry's block.
    std::string* log_;
    std::string id_;
};

// The inner block destroys the registry before the check. The expected log puts Particles first
// and Texture last, and within each category the tail goes first (p1 before p0, m1 before m0, t1
// before t0).
TEST(NodeRegistry, DestroysCategoriesFromLastToFirstAndEachListFromItsTail) {
    std::string log;
    {
        NodeRegistry registry;
        auto add = [&](NodeCategory c, const char* id) {
            registry.list(c).append(std::make_unique<LoggingNode>(&log, id));
        };
        add(NodeCategory::Texture, "t0");
        add(NodeCategory::Particles, "p0");
        add(NodeCategory::Texture, "t1");
        add(NodeCategory::Mesh, "m0");
        add(NodeCategory::Camera, "c0");
        add(NodeCategory::Particles, "p1");
        add(NodeCategory::Light, "l0");
        add(NodeCategory::Mesh, "m1");
    }
    EXPECT_EQ(log, "p1 p0 c0 l0 m1 m0 t1 t0 ");
}

TEST(NodeRegistry, ListsStartEmptyAndAreSeparate) {
    NodeRegistry registry;
    // Casting 0 to NODE_CATEGORY_COUNT − 1 reaches each category, taking the enumerators to be
    // numbered from 0 without gaps.
    for (int c = 0; c < NODE_CATEGORY_COUNT; ++c) EXPECT_EQ(registry.list(static_cast<NodeCategory>(c)).count(), 0);
    // Appending to Light alone shows the categories keep separate lists.
    registry.list(NodeCategory::Light).append(std::make_unique<SceneNode>());
    EXPECT_EQ(registry.list(NodeCategory::Light).count(), 1);
    EXPECT_EQ(registry.list(NodeCategory::Mesh).count(), 0);
    EXPECT_EQ(registry.list(NodeCategory::Camera).count(), 0);
}

}  // namespace
}  // namespace orvane
