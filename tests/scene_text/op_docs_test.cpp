// The operation documentation lines up with the catalog: every named operation has an entry,
// every named parameter a meaning and range, and no description sits on a parameter the type
// ignores (which would mean the table is shifted against the catalog).
#include <gtest/gtest.h>

#include <string>

#include "scene_text/op_catalog.h"
#include "scene_text/op_docs.h"

namespace orvane::scenetext {
namespace {

TEST(OpDocs, DescribeEveryNamedParameterAndNoOther) {
    for (int c = 0; c < NODE_CATEGORY_COUNT; ++c) {
        const CategoryInfo& category = categoryInfo(static_cast<NodeCategory>(c));
        for (const OpInfo& op : category.ops) {
            SCOPED_TRACE(std::string(op.name));
            const OpDoc* doc = findOpDoc(category.category, op.type);
            ASSERT_NE(doc, nullptr);
            EXPECT_FALSE(doc->summary.empty());
            for (std::size_t i = 0; i < op.params.size(); ++i) {
                SCOPED_TRACE("p" + std::to_string(i));
                EXPECT_EQ(op.params[i].empty(), doc->params[i].meaning.empty());
                EXPECT_EQ(op.params[i].empty(), doc->params[i].range.empty());
            }
        }
    }
}

}  // namespace
}  // namespace orvane::scenetext
