// The loading screen's geometry and the build pass's order and percentages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gl/gl_context.h"
#include "shell/build_pass.h"

namespace orvane {
namespace {

// One layout to check: the percentage and window size passed to progressGeometry, and the outline
// and bar it must return.
struct GeometryCase {
    int percent, width, height;
    ProgressGeometry expected;
};

TEST(ProgressGeometry, MatchesTheWorkedLayouts) {
    // In the 640x480 rows the outline spans x 64 to 576 at y 128 and is shifted 16 right at y 144.
    // The bar starts inside it at x 68. At 0% its right corners repeat its left ones, so it has no
    // width. At 50% its top edge reaches 321, about halfway from 68 to 575.
    const GeometryCase cases[] = {
        {0,
         640,
         480,
         {{{{64, 128}, {576, 128}, {592, 144}, {80, 144}}}, {{{68, 131}, {68, 131}, {80, 142}, {80, 142}}}}},
        {50,
         640,
         480,
         {{{{64, 128}, {576, 128}, {592, 144}, {80, 144}}}, {{{68, 131}, {321, 131}, {333, 142}, {80, 142}}}}},
        {100,
         640,
         480,
         {{{{64, 128}, {576, 128}, {592, 144}, {80, 144}}}, {{{68, 131}, {575, 131}, {587, 142}, {80, 142}}}}},
        {100,
         1024,
         768,
         {{{{102, 204}, {921, 204}, {947, 230}, {128, 230}}}, {{{110, 209}, {921, 209}, {939, 227}, {128, 227}}}}},
    };
    for (const GeometryCase& c : cases) {
        const ProgressGeometry g = progressGeometry(c.percent, c.width, c.height);
        EXPECT_EQ(g.outline, c.expected.outline) << c.percent << "% at " << c.width;
        EXPECT_EQ(g.bar, c.expected.bar) << c.percent << "% at " << c.width;
    }
    // The 640x480 rows show the same outline at every percentage, so at 800x600 only the outline
    // is checked, at 37%.
    const std::array<ScreenPoint, 4> outline800{{{80, 160}, {720, 160}, {740, 180}, {100, 180}}};
    EXPECT_EQ(progressGeometry(37, 800, 600).outline, outline800);
}

// A node that logs its build into the shared sequence, between the progress values.
class LoggingNode : public SceneNode {
public:
    // The log is not owned; the node only appends its id to it when built.
    LoggingNode(std::vector<std::string>* log, std::string id) : log_(log), id_(std::move(id)) {}
    void build() override { log_->push_back(id_); }

private:
    std::vector<std::string>* log_;
    std::string id_;
};

TEST(BuildPass, ShowsProgressBeforeEachBuildInCategoryOrderThenHundred) {
    NodeRegistry registry;
    std::vector<std::string> log;
    registry.list(NodeCategory::Particles).append(std::make_unique<LoggingNode>(&log, "p0"));
    registry.list(NodeCategory::Texture).append(std::make_unique<LoggingNode>(&log, "t0"));
    registry.list(NodeCategory::Mesh).append(std::make_unique<LoggingNode>(&log, "m0"));
    registry.list(NodeCategory::Texture).append(std::make_unique<LoggingNode>(&log, "t1"));
    // Nodes were added out of category order, yet textures are built first in insertion order,
    // then the mesh, then particles. Before the k-th build the bar shows k*100/5. The count of 5
    // is one more than the four nodes, so 80 never appears and 100 follows the last build.
    buildAll(registry, 5, [&](int percent) { log.push_back(std::to_string(percent)); });
    EXPECT_EQ(log, (std::vector<std::string>{"0", "t0", "20", "t1", "40", "m0", "60", "p0", "100"}));
}

TEST(BuildPass, PercentagesFor83RecordsAnd82NodesAndForAnEmptyRegistry) {
    NodeRegistry registry;
    for (int i = 0; i < 82; ++i)
        registry.list(static_cast<NodeCategory>(i % 6 == 4 ? 5 : i % 6)).append(std::make_unique<SceneNode>());
    std::vector<int> shown;
    buildAll(registry, 83, [&](int percent) { shown.push_back(percent); });
    // 82 values shown before the builds plus the final 100. Integer division makes k=5 give 500/83
    // = 6, skipping 5, and k=81 give 97.
    ASSERT_EQ(shown.size(), 83u);
    for (int k = 0; k < 82; ++k) EXPECT_EQ(shown[static_cast<std::size_t>(k)], k * 100 / 83) << k;
    EXPECT_EQ(std::vector<int>(shown.begin(), shown.begin() + 6), (std::vector<int>{0, 1, 2, 3, 4, 6}));
    EXPECT_EQ(shown[81], 97);
    EXPECT_EQ(shown.back(), 100);

    NodeRegistry empty;
    shown.clear();
    buildAll(empty, 0, [&](int percent) { shown.push_back(percent); });
    // A count of 0 with no nodes still yields just the final 100.
    EXPECT_EQ(shown, std::vector<int>{100});
}

TEST(HasExtension, MatchesOnlyWholeEntries) {
    struct Case {
        const char* extensions;
        bool expected;
    };
    // Only a space-separated entry equal to the name matches. A longer name sharing its start or
    // end, a shorter prefix, empty text and a null pointer all fail; a trailing space does not
    // matter.
    const Case cases[] = {
        {"GL_ARB_multitexture", true},
        {"GL_ARB_multitexture GL_EXT_bgra", true},
        {"GL_EXT_bgra GL_ARB_multitexture GL_ARB_texture_cube_map", true},
        {"GL_EXT_bgra GL_ARB_multitexture", true},
        {"GL_EXT_bgra GL_ARB_multitexture ", true},
        {"GL_ARB_multitextureX", false},
        {"GL_ARB_multitexture_extra GL_ARB_multitextures", false},
        {"XGL_ARB_multitexture", false},
        {"GL_ARB_multi", false},
        {"", false},
        {nullptr, false},
    };
    // A null list is printed as "(none)" because streaming a null char pointer is undefined.
    for (const Case& c : cases)
        EXPECT_EQ(hasExtension(c.extensions, "GL_ARB_multitexture"), c.expected)
            << (c.extensions ? c.extensions : "(none)");
}

}  // namespace
}  // namespace orvane
