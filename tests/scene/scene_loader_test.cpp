// The scene loader: record layout, where each record goes, name fields, the clock's records,
// and scripts that end early or carry bytes after the six blocks.
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "camera/camera_node.h"
#include "mesh/mesh_node.h"
#include "particles/particle_node.h"
#include "scene/scene_loader.h"
#include "scene/script_builder.h"
#include "shading/light_node.h"
#include "shell/node_factory.h"
#include "texture/texture_node.h"

namespace orvane {
namespace {

using test::ScriptBuilder;
using test::Values12;

// A node that remembers the category it was made for; the factory logs every request.
struct TaggedNode : SceneNode {
    // Keeps the category the factory was asked for, so the tests can use dynamic_cast to check
    // that each stored node came from a request for its own category.
    explicit TaggedNode(NodeCategory c) : category(c) {}
    NodeCategory category;
};

// A function-local static so that the free function makeTaggedNode can log into it. It persists
// across tests, so SetUp clears it.
std::vector<NodeCategory>& factoryRequests() {
    static std::vector<NodeCategory> requests;
    return requests;
}

// Passed to loadScene as the factory; the order of the requests it logs is the order in which the
// loader asked for nodes.
std::unique_ptr<SceneNode> makeTaggedNode(NodeCategory c) {
    factoryRequests().push_back(c);
    return std::make_unique<TaggedNode>(c);
}

// Always returns 0; every clock built in these tests gets it as its timer's counter, so no test
// depends on a real counter.
std::uint64_t stoppedCounter() { return 0; }

// Collects each node's startTime in list order; the tests compare these with the start times
// written into the script to check placement and order.
std::vector<float> startTimes(const PtrList<SceneNode>& list) {
    std::vector<float> times;
    for (const SceneNode& node : list) times.push_back(node.startTime);
    return times;
}

std::vector<std::uint32_t> words(const PtrList<Operation>& list) {
    std::vector<std::uint32_t> result;
    for (const Operation& op : list) result.push_back(op.word);
    return result;
}

int countOf(const NodeRegistry& registry, NodeCategory c) { return registry.list(c).count(); }

class SceneLoader : public ::testing::Test {
protected:
    // Clears the shared static log so that each test sees only its own factory requests.
    void SetUp() override { factoryRequests().clear(); }
    // Loads into this fixture's registry and clock with the tagging factory; tests that need the
    // engine factory or a fresh registry per case call loadScene directly.
    ScriptScan load(const ScriptBuilder& script) { return loadScene(script.span(), registry, clock, makeTaggedNode); }

    NodeRegistry registry;
    ClockNode clock{PerfTimer(10'000'000, stoppedCounter)};
};

// The first texture record of the shipped content, byte for byte, in a one-texture script.
TEST_F(SceneLoader, DecodesTheFirstShippedTextureRecord) {
    ScriptBuilder s;
    // The three raw blocks are copied unchanged; the test checks only what the loader decodes from
    // them.
    s.u8(0x01)  // one texture record (the shipped script says 0x27, 39)
        .raw({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xa0, 0x41, 0x00, 0x0d, 0x00, 0x04, 0x03, 0x41, 0x00})
        .raw({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x42,
              0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x43, 0x00, 0x00, 0x20, 0x43,
              0x00, 0x00, 0x20, 0x43, 0x00, 0x00, 0x20, 0x41, 0x00, 0x00, 0x8c, 0x42, 0x00, 0x00, 0x8c, 0x42})
        .raw({0x00, 0x00, 0x0c, 0x03, 0x41, 0x00});
    // Pins the copied prefix at 70 bytes, so a mistyped byte list fails here instead of showing up
    // as a misread record.
    ASSERT_EQ(s.size(), 70u);
    s.floats({}).u8(0);  // the rest of the second operation: parameters, no keys
    // Eleven bare enabled operations of types 20 to 30 follow the record's own operations in its
    // build list.
    for (std::uint32_t type = 20; type < 31; ++type) s.op(OP_ENABLED | type);
    s.repeat(0, 5);  // no mesh, light, camera, clock or particle-system records

    const ScriptScan scan = load(s);
    EXPECT_TRUE(scan.complete);
    EXPECT_EQ(scan.stopOffset, s.size());
    EXPECT_EQ(scan.recordCount, 1);
    ASSERT_EQ(countOf(registry, NodeCategory::Texture), 1);
    const SceneNode& tex = *registry.list(NodeCategory::Texture).get(0);
    EXPECT_EQ(tex.startTime, 0.0f);
    EXPECT_EQ(tex.endTime, 20.0f);
    EXPECT_EQ(tex.animOps.count(), 0);
    // 13 = the record's two operations plus the eleven appended ones of types 20 to 30.
    ASSERT_EQ(tex.buildOps.count(), 13);

    const Operation& first = *tex.buildOps.get(0);
    // The whole word is compared as stored; opType(), enabled() and animated() then read from that
    // same word.
    EXPECT_EQ(first.word, 0x00410304u);
    EXPECT_EQ(first.opType(), 4);
    EXPECT_TRUE(first.enabled());
    EXPECT_FALSE(first.animated());
    EXPECT_EQ(first.name, "");
    EXPECT_EQ(first.keys.count(), 0);
    const float expected[12] = {0.0f, 0.0f, 0.0f, 32.0f, 0.0f, 0.0f, 160.0f, 160.0f, 160.0f, 10.0f, 70.0f, 70.0f};
    // Each of the twelve parameters is compared exactly, with its index named in the failure
    // message.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(first.param(i), expected[i]) << "parameter " << i;

    EXPECT_EQ(tex.buildOps.get(1)->word, 0x0041030cu);
    EXPECT_EQ(tex.buildOps.get(1)->opType(), 12);
    // Index 12 is the last appended operation, type 30, so the appended operations follow the
    // record's own operations in order.
    EXPECT_EQ(tex.buildOps.get(12)->opType(), 30);
}

TEST_F(SceneLoader, PutsEachRecordInItsCategoryInScriptOrder) {
    ScriptBuilder s;
    // Each record here is a one-second lifetime followed by two zero counts: no animOps and no
    // buildOps.
    auto node = [&s](float start) { s.lifetime(start, start + 1.0f).u8(0).u8(0); };
    // The six count bytes come in the order texture, mesh, light, camera, clock, particles, and
    // each is followed by its records.
    s.u8(2);  // textures
    node(1.0f);
    node(2.0f);
    s.u8(0);  // no meshes
    s.u8(1);  // light
    node(3.0f);
    s.u8(2);  // cameras
    node(4.0f);
    node(5.0f);
    s.u8(0);  // no clock record
    s.u8(1);  // particle system
    node(6.0f);

    const ScriptScan scan = load(s);
    EXPECT_TRUE(scan.complete);
    EXPECT_EQ(scan.recordCount, 6);
    EXPECT_EQ(startTimes(registry.list(NodeCategory::Texture)), (std::vector<float>{1.0f, 2.0f}));
    EXPECT_EQ(countOf(registry, NodeCategory::Mesh), 0);
    EXPECT_EQ(startTimes(registry.list(NodeCategory::Light)), (std::vector<float>{3.0f}));
    EXPECT_EQ(startTimes(registry.list(NodeCategory::Camera)), (std::vector<float>{4.0f, 5.0f}));
    EXPECT_EQ(countOf(registry, NodeCategory::Clock), 0);
    EXPECT_EQ(startTimes(registry.list(NodeCategory::Particles)), (std::vector<float>{6.0f}));
    // Every node in every category must come from a factory request for that same category.
    for (int c = 0; c < NODE_CATEGORY_COUNT; ++c) {
        const auto category = static_cast<NodeCategory>(c);
        for (const SceneNode& n : registry.list(category))
            EXPECT_EQ(dynamic_cast<const TaggedNode&>(n).category, category);
    }
    // The second camera starts at 5, and node() sets its end to start + 1, giving 6.
    EXPECT_EQ(registry.list(NodeCategory::Camera).get(1)->endTime, 6.0f);
    // The factory is asked once per record, in script order; the zero counts ask for nothing.
    EXPECT_EQ(factoryRequests(),
              (std::vector<NodeCategory>{NodeCategory::Texture, NodeCategory::Texture, NodeCategory::Light,
                                         NodeCategory::Camera, NodeCategory::Camera, NodeCategory::Particles}));
}

TEST_F(SceneLoader, AllCategoriesEmpty) {
    ScriptBuilder s;
    s.repeat(0, 6);
    const ScriptScan scan = load(s);
    EXPECT_TRUE(scan.complete);
    // The script is six count bytes, all zero, so the loader stops after six bytes.
    EXPECT_EQ(scan.stopOffset, 6u);
    EXPECT_EQ(scan.recordCount, 0);
    for (int c = 0; c < NODE_CATEGORY_COUNT; ++c) EXPECT_EQ(countOf(registry, static_cast<NodeCategory>(c)), 0);
    EXPECT_TRUE(factoryRequests().empty());
    EXPECT_EQ(clock.animOps.count(), 0);

    // Without a clock record no camera is ever chosen.
    clock.start();
    clock.step(registry);
    EXPECT_EQ(clock.cameraIndex, -1);
}

TEST_F(SceneLoader, KeepsOperationsKeysAndRawWordsAsStored) {
    // Raw 32-bit words, checked below through params instead of param(), so the loader must keep
    // each parameter's bits exactly as they are stored.
    const std::array<std::uint32_t, 12> rawParams = {0x7FC12345u, 0xFFA00001u, 3u,          0x80000000u,
                                                     0xFFFFFFFFu, 0x00000001u, 0x3F800000u, 0x12345678u,
                                                     0u,          0x7F800000u, 0xC2C80000u, 0xDEADBEEFu};
    ScriptBuilder s;
    s.u8(1).lifetime(-1.5f, 99.25f);
    s.u8(2);  // animOps
    // The name field comes before the op word, which sets both the enabled and the animated flag.
    s.name("wood.png").u32(OP_ENABLED | OP_ANIMATED | 0x00010203u);
    for (std::uint32_t w : rawParams) s.u32(w);
    // Kinds 7 and 255 are key kinds not used elsewhere in these tests; the loader must store them
    // unchanged.
    const std::uint8_t kinds[] = {0, 1, 2, 7, 255};
    s.u8(5);
    for (int k = 0; k < 5; ++k) {
        Values12 v{};
        v[0] = static_cast<float>(k) + 0.5f;
        v[11] = -static_cast<float>(k);
        // Times 40, 30, 20, 10 and 0: the loader must keep this stored order and not sort by time.
        s.key(10.0f * static_cast<float>(4 - k), kinds[k], v);  // stored out of time order
    }
    // A second animated-list operation with no name and no keys.
    s.op(OP_ENABLED | 0x01);
    s.u8(2);  // buildOps: an unknown type with the top byte set, disabled; an enabled type 0x63
    // A disabled word with the top byte set and the name "Hi"; the loader keeps it verbatim, and
    // opType() reads 0xEE from it.
    s.op(0xFF0000EEu, {}, 0, "Hi");
    s.op(OP_ENABLED | 0x63u);
    // Five zero counts close the mesh, light, camera, clock and particle blocks.
    s.repeat(0, 5);

    const ScriptScan scan = load(s);
    ASSERT_TRUE(scan.complete);
    EXPECT_EQ(scan.stopOffset, s.size());
    const SceneNode& node = *registry.list(NodeCategory::Texture).get(0);
    EXPECT_EQ(node.startTime, -1.5f);
    EXPECT_EQ(node.endTime, 99.25f);
    EXPECT_EQ(words(node.animOps),
              (std::vector<std::uint32_t>{OP_ENABLED | OP_ANIMATED | 0x00010203u, OP_ENABLED | 0x01}));
    EXPECT_EQ(words(node.buildOps), (std::vector<std::uint32_t>{0xFF0000EEu, OP_ENABLED | 0x63u}));

    const Operation& op = *node.animOps.get(0);
    EXPECT_EQ(op.name, "wood.png");
    // Compared as raw words, so any conversion through float on load would show up here.
    for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(op.params[i], rawParams[i]) << "parameter " << i;
    ASSERT_EQ(op.keys.count(), 5);
    for (int k = 0; k < 5; ++k) {
        const OpKey& key = *op.keys.get(k);
        // The key times come back in their stored order, 40 down to 0.
        EXPECT_EQ(key.time, 10.0f * static_cast<float>(4 - k)) << k;
        EXPECT_EQ(key.kind, kinds[k]) << k;
        EXPECT_EQ(key.value(0), static_cast<float>(k) + 0.5f) << k;
        EXPECT_EQ(key.value(11), -static_cast<float>(k)) << k;
        // A value the script left at zero stays zero.
        EXPECT_EQ(key.value(5), 0.0f) << k;
    }
    EXPECT_EQ(node.animOps.get(1)->name, "");
    EXPECT_EQ(node.animOps.get(1)->keys.count(), 0);
    EXPECT_EQ(node.buildOps.get(0)->name, "Hi");
    EXPECT_EQ(node.buildOps.get(0)->opType(), 0xEE);
}

// A name field is followed by the op word; every case ends with a second, plain operation
// that must come out intact, so a misplaced read position shows.
TEST_F(SceneLoader, NameFields) {
    const std::uint32_t word = OP_ENABLED | OP_ANIMATED;  // low byte zero: the byte after a name
    struct Case {
        const char* what;
        std::string field;  // the bytes of the name field, zero byte included when there is one
        std::string name;   // the name the operation gets
    };
    // A 511-byte name with its zero byte is kept whole. A 512-byte field with no zero byte gives
    // an empty name, yet the read must still resume at the word after the field.
    const Case cases[] = {
        {"no name", std::string(1, '\0'), ""},
        {"short", std::string("tex.png") + '\0', "tex.png"},
        {"raw bytes", std::string("\x80\xff ok") + '\0', "\x80\xff ok"},
        {"511 bytes", std::string(511, 'a') + '\0', std::string(511, 'a')},
        {"512 bytes, no zero", std::string(512, 'b'), ""},
    };
    for (const Case& c : cases) {
        // A fresh registry and clock for each case, because the fixture's pair would build up
        // across the loop.
        NodeRegistry reg;
        ClockNode clk{PerfTimer(10'000'000, stoppedCounter)};
        ScriptBuilder s;
        s.u8(1).lifetime(0.0f, 1.0f).u8(2);
        // Writes the field one byte at a time, so high bytes and the zero go in unchanged.
        for (char ch : c.field) s.u8(static_cast<std::uint8_t>(ch));
        Values12 params{};
        params[0] = 1.5f;
        // The operation's word, twelve floats with 1.5 first, and a zero key count.
        s.u32(word).floats(params).u8(0);
        // The plain trailing operation, then a zero build-op count.
        s.op(OP_ENABLED | 0x2A, {}, 0, "next").u8(0);
        s.repeat(0, 5);

        const ScriptScan scan = loadScene(s.span(), reg, clk, makeTaggedNode);
        ASSERT_TRUE(scan.complete) << c.what;
        EXPECT_EQ(scan.stopOffset, s.size()) << c.what;
        const SceneNode& node = *reg.list(NodeCategory::Texture).get(0);
        ASSERT_EQ(node.animOps.count(), 2) << c.what;
        const Operation& op = *node.animOps.get(0);
        EXPECT_EQ(op.name, c.name) << c.what;
        EXPECT_EQ(op.name.size(), c.name.size()) << c.what;
        EXPECT_EQ(op.word, word) << c.what;
        EXPECT_EQ(op.param(0), 1.5f) << c.what;
        // The second operation's name and word show that reading resumed at the right place after
        // the name field.
        EXPECT_EQ(node.animOps.get(1)->name, "next") << c.what;
        EXPECT_EQ(node.animOps.get(1)->word, OP_ENABLED | 0x2A) << c.what;
    }
}

TEST_F(SceneLoader, TwoClockRecordsGoIntoTheOneClock) {
    ScriptBuilder s;
    // One texture, so that the factory log can show that the clock records never went through the
    // factory.
    s.u8(1).lifetime(0.0f, 1.0f).u8(0).u8(0);  // one texture
    s.repeat(0, 3);                            // no mesh, light or camera
    // A clock count of 2: both records are read into the single clock instead of the registry.
    s.u8(2);
    // The third argument gives four keys, which the loop below writes, each with kind 0.
    s.lifetime(0.0f, 200.0f).u8(1).op(OP_ENABLED | OP_ANIMATED, {}, 4);  // camera cuts
    for (float t : {0.0f, 57.96f, 95.6f, 136.0f}) s.key(t, 0);
    // One build operation for the first clock record.
    s.u8(1).op(OP_ENABLED | 0x05);
    // The second record has lifetime 5 to 50, two anim operations (the second disabled) and no
    // build operations.
    s.lifetime(5.0f, 50.0f).u8(2).op(OP_ENABLED | 0x01).op(0x02).u8(0);
    s.u8(0);  // no particle systems

    const ScriptScan scan = load(s);
    EXPECT_TRUE(scan.complete);
    EXPECT_EQ(scan.recordCount, 3);
    // The clock takes the last record's lifetime, while its operation lists hold both records'
    // operations in script order.
    EXPECT_EQ(clock.startTime, 5.0f);
    EXPECT_EQ(clock.endTime, 50.0f);
    EXPECT_EQ(words(clock.animOps), (std::vector<std::uint32_t>{OP_ENABLED | OP_ANIMATED, OP_ENABLED | 0x01, 0x02}));
    EXPECT_EQ(clock.animOps.get(0)->keys.count(), 4);
    EXPECT_EQ(words(clock.buildOps), (std::vector<std::uint32_t>{OP_ENABLED | 0x05}));
    EXPECT_EQ(countOf(registry, NodeCategory::Clock), 0);
    EXPECT_EQ(countOf(registry, NodeCategory::Texture), 1);
    EXPECT_EQ(factoryRequests(), (std::vector<NodeCategory>{NodeCategory::Texture}));
}

TEST_F(SceneLoader, EngineFactoryMakesEachCategorysClass) {
    ScriptBuilder s;
    for (int c = 0; c < NODE_CATEGORY_COUNT; ++c) {
        // The clock block gets count 0, so that each record that is written goes through the
        // factory.
        if (c == static_cast<int>(NodeCategory::Clock)) {
            s.u8(0);
            continue;
        }
        s.u8(1).lifetime(0.0f, 1.0f).u8(0).u8(0);
    }
    // makeSceneNode, the engine factory, takes the place of the tagging one here.
    const ScriptScan scan = loadScene(s.span(), registry, clock, makeSceneNode);
    ASSERT_TRUE(scan.complete);
    // 5 = one record for each of the six categories except the clock.
    EXPECT_EQ(scan.recordCount, 5);
    EXPECT_NE(dynamic_cast<TextureNode*>(registry.list(NodeCategory::Texture).get(0)), nullptr);
    EXPECT_NE(dynamic_cast<MeshNode*>(registry.list(NodeCategory::Mesh).get(0)), nullptr);
    EXPECT_NE(dynamic_cast<LightNode*>(registry.list(NodeCategory::Light).get(0)), nullptr);
    EXPECT_NE(dynamic_cast<CameraNode*>(registry.list(NodeCategory::Camera).get(0)), nullptr);
    EXPECT_NE(dynamic_cast<ParticleNode*>(registry.list(NodeCategory::Particles).get(0)), nullptr);
}

// ---- scripts that end early or run on ---------------------------------------------------------

// A small script of every kind of field, with the byte range of each count and record noted.
struct Unit {
    // The half-open byte range [start, end) of one count byte or one record, with the category of
    // the block it belongs to.
    std::size_t start, end;
    NodeCategory category;
    // False for a count byte, which adds to no record total.
    bool isRecord;
};

struct MultiNodeScript {
    ScriptBuilder bytes;
    std::vector<Unit> units;
};

MultiNodeScript multiNodeScript() {
    MultiNodeScript m;
    ScriptBuilder& s = m.bytes;
    // Logs each count byte as a unit of its own, so that a cut at a count can be told apart from a
    // cut inside a record.
    auto count = [&m, &s](NodeCategory c, std::uint8_t n) {
        const std::size_t start = s.size();
        s.u8(n);
        m.units.push_back({start, s.size(), c, false});
    };
    // Logs one whole record: a ten-second lifetime from start, then whatever body writes.
    auto record = [&m, &s](NodeCategory c, float start, auto&& body) {
        const std::size_t from = s.size();
        s.lifetime(start, start + 10.0f);
        body();
        m.units.push_back({from, s.size(), c, true});
    };
    Values12 v{};
    v[0] = 2.0f;

    count(NodeCategory::Texture, 2);
    record(NodeCategory::Texture, 1.0f, [&] {
        // A named animated operation with keys of kinds 2 and 1, then two build operations.
        s.u8(1).op(OP_ENABLED | OP_ANIMATED, v, 2, "a.png").key(0.0f, 2, v).key(1.0f, 1, v);
        s.u8(2).op(OP_ENABLED | 0x04, v).op(OP_ENABLED | 0x0C, v, 0, "b");
    });
    record(NodeCategory::Texture, 2.0f, [&] {
        s.u8(0).u8(1).repeat('n', 512).u32(OP_ENABLED).floats(v).u8(0);  // 512-byte name field
    });
    count(NodeCategory::Mesh, 1);
    record(NodeCategory::Mesh, 3.0f, [&] { s.u8(1).op(OP_ENABLED | 0x01, v).u8(0); });
    count(NodeCategory::Light, 0);
    count(NodeCategory::Camera, 1);
    record(NodeCategory::Camera, 4.0f, [&] { s.u8(0).u8(0); });
    // A clock record, which a complete script puts into the clock instead of the registry.
    count(NodeCategory::Clock, 1);
    record(NodeCategory::Clock, 5.0f, [&] {
        s.u8(1).op(OP_ENABLED | OP_ANIMATED, v, 2).key(0.0f, 0, v).key(57.96f, 0, v);
        s.u8(0);
    });
    count(NodeCategory::Particles, 1);
    // A particle operation with one key of kind 7 and no build operations.
    record(NodeCategory::Particles, 6.0f, [&] { s.u8(1).op(OP_ENABLED, v, 1, "spark").key(3.0f, 7, v).u8(0); });
    return m;
}

TEST_F(SceneLoader, EveryTruncationKeepsExactlyTheCompleteRecords) {
    const MultiNodeScript m = multiNodeScript();
    const std::span<const std::byte> full = m.bytes.span();
    // Tries each cut length from 0 up to one byte short of the whole script; every cut lands
    // before the end of some unit.
    for (std::size_t len = 0; len < full.size(); ++len) {
        SCOPED_TRACE("script cut to " + std::to_string(len) + " of " + std::to_string(full.size()) + " bytes");
        NodeRegistry reg;
        ClockNode clk{PerfTimer(10'000'000, stoppedCounter)};
        // A buffer of exactly len bytes, so that the sanitizer build sees any read past its end.
        const std::vector<std::byte> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(len));
        const ScriptScan scan = loadScene(cut, reg, clk, makeTaggedNode);

        // Only units that end at or before the cut are counted; the first unit that runs past it
        // is where the loader should stop.
        int expectedCounts[NODE_CATEGORY_COUNT] = {};
        int expectedRecords = 0;
        const Unit* firstIncomplete = nullptr;
        for (const Unit& u : m.units) {
            if (u.end > len) {
                if (firstIncomplete == nullptr) firstIncomplete = &u;
                continue;
            }
            if (u.isRecord) {
                ++expectedCounts[static_cast<int>(u.category)];
                ++expectedRecords;
            }
        }
        // Every length below the full size leaves at least one unit unfinished.
        ASSERT_NE(firstIncomplete, nullptr);
        EXPECT_FALSE(scan.complete);
        EXPECT_EQ(scan.recordCount, expectedRecords);
        EXPECT_LE(scan.stopOffset, len);
        // The loader stops at the start of the first unfinished unit, whether that is a count byte
        // or a record, and reports that unit's category.
        EXPECT_EQ(scan.stopOffset, firstIncomplete->start);
        EXPECT_EQ(scan.stopCategory, firstIncomplete->category);

        // The clock record counts as read only when it ends before the cut; recordCount includes
        // it, yet the registry never holds it.
        const bool clockRead = expectedCounts[static_cast<int>(NodeCategory::Clock)] == 1;
        expectedCounts[static_cast<int>(NodeCategory::Clock)] = 0;  // never in the registry
        for (int c = 0; c < NODE_CATEGORY_COUNT; ++c)
            ASSERT_EQ(reg.list(static_cast<NodeCategory>(c)).count(), expectedCounts[c]) << "category " << c;
        EXPECT_EQ(clk.animOps.count(), clockRead ? 1 : 0);
        // 0 is the start time expected of a clock that has read no record.
        EXPECT_EQ(clk.startTime, clockRead ? 5.0f : 0.0f);
    }
}

TEST_F(SceneLoader, CompleteScriptIsConsumedExactly) {
    const MultiNodeScript m = multiNodeScript();
    const ScriptScan scan = load(m.bytes);
    EXPECT_TRUE(scan.complete);
    EXPECT_EQ(scan.stopOffset, m.bytes.size());
    // 6 records: two textures, one mesh, one camera, one clock and one particle system.
    EXPECT_EQ(scan.recordCount, 6);
    EXPECT_EQ(countOf(registry, NodeCategory::Texture), 2);
    EXPECT_EQ(countOf(registry, NodeCategory::Mesh), 1);
    EXPECT_EQ(countOf(registry, NodeCategory::Light), 0);
    EXPECT_EQ(countOf(registry, NodeCategory::Camera), 1);
    EXPECT_EQ(countOf(registry, NodeCategory::Clock), 0);
    EXPECT_EQ(countOf(registry, NodeCategory::Particles), 1);
    EXPECT_EQ(clock.animOps.count(), 1);
    // The 512-byte field with no zero byte gives this build operation an empty name.
    EXPECT_EQ(registry.list(NodeCategory::Texture).get(1)->buildOps.get(0)->name, "");
    EXPECT_EQ(registry.list(NodeCategory::Particles).get(0)->animOps.get(0)->name, "spark");
}

TEST_F(SceneLoader, BytesAfterTheSixBlocksAreLeftUnread) {
    MultiNodeScript m = multiNodeScript();
    const std::size_t scriptSize = m.bytes.size();
    // Three extra bytes after the particle block, which the loader must leave unread.
    m.bytes.raw({0x05, 0xAA, 0x00});
    const ScriptScan scan = load(m.bytes);
    EXPECT_TRUE(scan.complete);
    // The loader stops right after the six blocks, before the extra bytes.
    EXPECT_EQ(scan.stopOffset, scriptSize);
    EXPECT_LT(scan.stopOffset, m.bytes.size());
    EXPECT_EQ(scan.recordCount, 6);
    EXPECT_EQ(countOf(registry, NodeCategory::Particles), 1);
}

}  // namespace
}  // namespace orvane
