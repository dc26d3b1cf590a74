// orvane-tool ops: the operations of the scene text format with what each parameter means,
// printed from the catalog the compiler reads and the documentation table beside it.
#include <array>
#include <ostream>
#include <string>

#include "orvane_tool/cli/tool_args.h"
#include "scene_text/op_catalog.h"
#include "scene_text/op_docs.h"

namespace orvane::tool {
namespace {

constexpr std::string_view OPS_USAGE = R"(usage: orvane-tool ops [KIND|OP] [--markdown]

Lists the operations the scene text compiler knows (all, those of one node kind such as
'mesh', or one such as 'TEX_TWIRL'), each with its parameters: name, position, meaning
with its unit, the useful range and the value that changes nothing or the usual default.
--markdown prints every operation as the tables of docs/operations.md.
)";

constexpr OptionRule OPS_OPTIONS[] = {{"markdown", false}};

using scenetext::CategoryInfo;
using scenetext::OpDoc;
using scenetext::OpInfo;
using scenetext::ParamDoc;

const ParamDoc* docOf(const OpDoc* doc, std::size_t i) { return doc != nullptr ? &doc->params[i] : nullptr; }

void pad(std::ostream& out, std::size_t used, std::size_t width) {
    for (std::size_t i = used; i < width; ++i) out << ' ';
}

void printOpText(std::ostream& out, const CategoryInfo& category, const OpInfo& op) {
    const OpDoc* doc = scenetext::findOpDoc(category.category, op.type);
    out << op.name << "  (" << category.keyword << " type " << int(op.type) << ")";
    if (doc != nullptr) out << ": " << doc->summary;
    out << '\n';
    for (std::size_t i = 0; i < op.params.size(); ++i) {
        if (op.params[i].empty()) continue;
        const ParamDoc* p = docOf(doc, i);
        const std::string head = "  " + std::string(op.params[i]) + " (p" + std::to_string(i) + ")";
        out << head;
        pad(out, head.size(), 24);
        if (p != nullptr) {
            out << p->meaning << "; " << p->range;
            if (!p->neutral.empty()) out << "; default/identity " << p->neutral;
        }
        out << '\n';
    }
}

// One Markdown table per node kind: the operation reference in docs/operations.md.
void printMarkdown(std::ostream& out) {
    for (int c = 0; c < NODE_CATEGORY_COUNT; ++c) {
        const CategoryInfo& category = scenetext::categoryInfo(static_cast<NodeCategory>(c));
        out << "\n## " << category.keyword << "\n\n"
            << "| operation | parameter | meaning | range | identity / default |\n"
            << "|---|---|---|---|---|\n";
        for (const OpInfo& op : category.ops) {
            const OpDoc* doc = scenetext::findOpDoc(category.category, op.type);
            out << "| `" << op.name << "` | | " << (doc != nullptr ? doc->summary : "") << " | | |\n";
            for (std::size_t i = 0; i < op.params.size(); ++i) {
                if (op.params[i].empty()) continue;
                const ParamDoc* p = docOf(doc, i);
                out << "| | `" << op.params[i] << "` (p" << i << ") | " << (p ? p->meaning : "") << " | "
                    << (p ? p->range : "") << " | " << (p ? p->neutral : "") << " |\n";
            }
        }
    }
}

int runOps(const ToolCommand& command, const ParsedArgs& parsed, std::ostream& out, std::ostream& err) {
    if (parsed.flag("markdown")) {
        if (!parsed.positional.empty()) return usageError(command, "--markdown prints every operation", err);
        printMarkdown(out);
        return 0;
    }
    const std::string filter = parsed.positional.empty() ? std::string() : parsed.positional[0];
    bool found = false;
    for (int c = 0; c < NODE_CATEGORY_COUNT; ++c) {
        const CategoryInfo& category = scenetext::categoryInfo(static_cast<NodeCategory>(c));
        const bool wholeKind = filter.empty() || filter == category.keyword;
        for (const OpInfo& op : category.ops) {
            if (!wholeKind && op.name != filter) continue;
            if (found) out << '\n';
            printOpText(out, category, op);
            found = true;
        }
    }
    if (!found)
        return usageError(command, "'" + filter + "' is neither a node kind (texture, mesh, ...) nor an operation",
                          err);
    return 0;
}

}  // namespace

extern constinit const ToolCommand OPS_COMMAND = {
    "ops",
    "the operations of scene text, each parameter's meaning, unit and range",
    OPS_USAGE,
    {OPS_OPTIONS, 0, 1},
    runOps};

}  // namespace orvane::tool
