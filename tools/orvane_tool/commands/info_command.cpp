// orvane-tool info: what a binary scene script holds, counted record by record.
#include <ostream>

#include "orvane_tool/cli/tool_args.h"
#include "orvane_tool/scene/script_file.h"
#include "scene_text/scene_text.h"

namespace orvane::tool {
namespace {

// Registers the info command. runInfo reads the script with AllowTrailing and counts records per
// category straight from document.records. It uses countScript for operations, keys and the
// longest operation name, then prints fixed "label value" lines. The last line sets the scan's
// stopOffset against the whole file size, so bytes the scan did not consume show as a gap between
// the two numbers.
constexpr std::string_view INFO_USAGE = R"(usage: orvane-tool info SCENE.bin

Prints the records per node kind, the operations in first (anim) and second (build)
lists, the keys, the length of the longest name, and the bytes the records take
against the file size.
)";

// Totals over every node of every category. firstListOps comes from animOps, secondListOps from
// buildOps, and keys and longestName from both lists.
struct ScriptCounts {
    int firstListOps = 0;
    int secondListOps = 0;
    int keys = 0;
    std::string longestName;
};

ScriptCounts countScript(const scenetext::SceneDocument& document) {
    ScriptCounts counts;
    // Adds one list's operations to total and their key counts to the shared keys total. A name
    // replaces longestName only when it is strictly longer, so among equal lengths the first one
    // seen is kept.
    auto countList = [&](const PtrList<Operation>& ops, int& total) {
        for (const Operation& op : ops) {
            ++total;
            counts.keys += op.keys.count();
            if (op.name.size() > counts.longestName.size()) counts.longestName = op.name;
        }
    };
    for (const auto& list : document.records)
        for (const SceneNode& node : list) {
            countList(node.animOps, counts.firstListOps);
            countList(node.buildOps, counts.secondListOps);
        }
    return counts;
}

int runInfo(const ToolCommand& /*command*/, const ParsedArgs& parsed, std::ostream& out, std::ostream& err) {
    const auto file = readScriptFile(parsed.positional[0], Strictness::AllowTrailing, err);
    if (!file) return 1;
    const scenetext::SceneDocument& document = file->read.document;
    const ScriptCounts counts = countScript(document);

    int records = 0;
    for (int c = 0; c < NODE_CATEGORY_COUNT; ++c) {
        // The categories are indexed 0 to NODE_CATEGORY_COUNT - 1, the same order used to name
        // them with categoryKeyword.
        const int n = document.records[static_cast<std::size_t>(c)].count();
        out << "records " << scenetext::categoryKeyword(static_cast<NodeCategory>(c)) << ' ' << n << '\n';
        records += n;
    }
    out << "records total " << records << '\n'
        << "operations first lists " << counts.firstListOps << '\n'
        << "operations second lists " << counts.secondListOps << '\n'
        << "keys " << counts.keys << '\n'
        << "longest name " << counts.longestName.size() << " bytes\n"
        << "bytes consumed " << file->read.scan.stopOffset << " of " << file->bytes.size() << '\n';
    return 0;
}

}  // namespace

extern constinit const ToolCommand INFO_COMMAND = {
    "info", "counts of what a binary scene script holds", INFO_USAGE, {{}, 1, 1}, runInfo};

}  // namespace orvane::tool
