// orvane-tool ops: the operations of the scene text format with the list each acts in and what
// each parameter means, its named values and when it matters; the texture op-word fields and
// the key kinds. Printed from the catalog the compiler reads and the documentation table beside
// it, as text or as the Markdown tables of docs/operations.md.
#include <array>
#include <ostream>
#include <string>

#include "orvane_tool/cli/tool_args.h"
#include "scene/op_params.h"
#include "scene_text/op_catalog.h"
#include "scene_text/op_docs.h"

namespace orvane::tool {
namespace {

// The filters it describes are tried by runOps in this order: --markdown, then 'keys', then a
// texture op-word field key, then a node kind keyword or an operation name; an empty filter lists
// everything.
constexpr std::string_view OPS_USAGE = R"(usage: orvane-tool ops [KIND|OP|FIELD|keys] [--markdown]

Lists the operations the scene text compiler knows (all, those of one node kind such as
'mesh', or one such as 'TEX_TWIRL'), each with the list it acts in and its parameters: name,
position, meaning with its unit, the useful range, the value that changes nothing or the usual
default, the named values a mode parameter takes (written by name in scene text) and when a
parameter matters at all. 'blend', 'smooth' and 'edge' print a texture op-word field, 'keys'
the kinds of key.

The list an operation acts in:
  build          makes a texture's pixels or a mesh's triangles. In 'anim' it acts once, at the
                 build, with its own values; nothing is uploaded again, so its keys never show.
  anim           acts only in 'anim': the build list of a light, camera, particle system or
                 the clock is never applied.
  anim or build  sets fields: in 'build' once, in 'anim' every frame (keys act only there).

--markdown prints every operation as the tables of docs/operations.md.
)";

// --markdown is read with parsed.flag in runOps; no other option is accepted.
constexpr OptionRule OPS_OPTIONS[] = {{"markdown", false}};

using scenetext::CategoryInfo;
using scenetext::OpDoc;
using scenetext::OpInfo;
using scenetext::ParamDoc;
using scenetext::WordField;

// Text output aligns name columns at 24 characters and named-value lines at 32, both through
// padded.
constexpr std::size_t NAME_COLUMN = 24;
constexpr std::size_t VALUE_COLUMN = 32;

// Writes head, then spaces up to width; a head already as long as width or longer still gets one
// space so the text after it never touches it, e.g. a 10-character head at width 24 gets 14
// spaces, a 26-character head gets 1.
void padded(std::ostream& out, const std::string& head, std::size_t width) {
    out << head;
    for (std::size_t i = head.size(); i < width; ++i) out << ' ';
    if (head.size() >= width) out << ' ';
}

// "meaning; only when ..." for text and tables.
std::string meaningOf(const OpDoc& doc, const ParamDoc& p) {
    // needText is empty when the parameter always matters, giving just the meaning; otherwise the
    // condition follows after "; ".
    const std::string need = scenetext::needText(doc, p);
    return std::string(p.meaning) + (need.empty() ? "" : "; " + need);
}

// One line per named value, "name = value" padded to VALUE_COLUMN then its meaning, and a closing
// "other values" line only when others is non-empty.
void printValues(std::ostream& out, OpValueList values, std::string_view others, std::string_view indent) {
    for (const OpValue& v : values) {
        padded(out, std::string(indent) + std::string(v.name) + " = " + std::to_string(v.value), VALUE_COLUMN);
        out << v.meaning << '\n';
    }
    if (!others.empty()) {
        padded(out, std::string(indent) + "other values", VALUE_COLUMN);
        out << others << '\n';
    }
}

// others may be null; an empty view makes printValues skip the "other values" line.
std::string_view othersOf(const ParamDoc& p) { return p.others != nullptr ? std::string_view(p.others) : ""; }

// A field with no named values is a flag and is printed bare; one with values gets a trailing '='
// and its first value named as default, so values[0] is read only when values is non-empty.
void printField(std::ostream& out, const WordField& field, bool withValues) {
    const bool flag = field.values.empty();
    padded(out, "  " + std::string(field.key) + (flag ? "" : "="), NAME_COLUMN);
    out << field.meaning;
    if (!flag) out << "; default " << field.values[0].name;
    out << '\n';
    if (withValues) printValues(out, field.values, field.others, "      ");
}

void printOpText(std::ostream& out, const CategoryInfo& category, const OpInfo& op, bool fieldValues) {
    // With no doc the operation still prints its name, kind and type number, and its parameter
    // names without meaning, range or values.
    const OpDoc* doc = scenetext::findOpDoc(category.category, op.type);
    out << op.name << "  (" << category.keyword << " type " << int(op.type);
    if (doc != nullptr)
        out << "; " << scenetext::listName(doc->list) << "): " << doc->summary;
    else
        out << ")";
    out << '\n';
    // doc->reads is a bitmask over the kind's fields: bit f set means the operation reads field f,
    // e.g. reads 0b101 prints fields 0 and 2; without a doc no field is printed.
    for (std::size_t f = 0; doc != nullptr && f < category.fields.size(); ++f)
        if ((doc->reads >> f) & 1u) printField(out, category.fields[f], fieldValues);
    for (std::size_t i = 0; i < op.params.size(); ++i) {
        // An empty name marks an unused position; i still advances, so the printed p-number is the
        // position, e.g. names {"a", "", "c"} print a (p0) and c (p2).
        if (op.params[i].empty()) continue;
        padded(out, "  " + std::string(op.params[i]) + " (p" + std::to_string(i) + ")", NAME_COLUMN);
        if (doc != nullptr) {
            // doc->params is indexed by the same position as op.params.
            const ParamDoc& p = doc->params[i];
            out << meaningOf(*doc, p) << "; " << p.range;
            // An empty neutral leaves the default/identity part out.
            if (!p.neutral.empty()) out << "; default/identity " << p.neutral;
        }
        out << '\n';
        if (doc != nullptr) printValues(out, doc->params[i].values, othersOf(doc->params[i]), "      ");
    }
}

// Shared by the 'keys' filter and the end of the full listing.
void printKeyKindsText(std::ostream& out) {
    out << "key kinds: key TIME KIND values...; exactly two keys always interpolate linearly; before the first "
           "key the values are the first key's, after the last they stay as they were\n";
    for (const OpValue& kind : KEY_KINDS) {
        padded(out, "  " + std::string(kind.name) + " (kind=" + std::to_string(kind.value) + ")", NAME_COLUMN);
        out << kind.meaning << '\n';
    }
}

// ---- Markdown: the operation reference in docs/operations.md ----

void markdownValues(std::ostream& out, OpValueList values, std::string_view others) {
    // Each named value becomes its own row under its parameter, with "name = value" in the
    // parameter column and the meaning in the meaning column; the other four columns stay empty.
    for (const OpValue& v : values) out << "| | | `" << v.name << "` = " << v.value << " | " << v.meaning << " | | |\n";
    if (!others.empty()) out << "| | | other values | " << others << " | | |\n";
}

// One six-column table per node kind: a row for each operation, followed by rows for the fields it
// reads and for its parameters with their named values.
void markdownKind(std::ostream& out, const CategoryInfo& category) {
    out << "\n## " << category.keyword << "\n\n"
        << "| operation | list | parameter | meaning | range | identity / default |\n"
        << "|---|---|---|---|---|---|\n";
    for (const OpInfo& op : category.ops) {
        const OpDoc* doc = scenetext::findOpDoc(category.category, op.type);
        // Without a doc the list and meaning cells stay empty.
        out << "| `" << op.name << "` | " << (doc ? scenetext::listName(doc->list) : "") << " | | "
            << (doc ? doc->summary : "") << " | | |\n";
        for (std::size_t f = 0; doc != nullptr && f < category.fields.size(); ++f) {
            const WordField& field = category.fields[f];
            if (((doc->reads >> f) & 1u) == 0) continue;
            const bool flag = field.values.empty();
            // Flags show "flag" in the range column and no default; valued fields say "see below",
            // pointing at the field table markdownFields writes after this one, with the first
            // value's name as default.
            out << "| | | `" << field.key << (flag ? "" : "=") << "` | " << field.meaning << " | "
                << (flag ? "flag" : "see below") << " | " << (flag ? "" : field.values[0].name) << " |\n";
        }
        for (std::size_t i = 0; i < op.params.size(); ++i) {
            // Unlike the text form, parameters of an operation without a doc are left out
            // entirely.
            if (op.params[i].empty() || doc == nullptr) continue;
            const ParamDoc& p = doc->params[i];
            out << "| | | `" << op.params[i] << "` (p" << i << ") | " << meaningOf(*doc, p) << " | " << p.range << " | "
                << p.neutral << " |\n";
            markdownValues(out, p.values, othersOf(p));
        }
    }
}

// Each field's named values and its "other values" are listed once here rather than under every
// operation that reads it.
void markdownFields(std::ostream& out, const CategoryInfo& category) {
    out << "\n## " << category.keyword << " op-word fields\n\n"
        << "| field | value | meaning |\n"
        << "|---|---|---|\n";
    for (const WordField& field : category.fields) {
        out << "| `" << field.key << (field.values.empty() ? "" : "=") << "` | | " << field.meaning << " |\n";
        for (const OpValue& v : field.values)
            out << "| | `" << v.name << "` = " << v.value << " | " << v.meaning << " |\n";
        if (!field.others.empty()) out << "| | other values | " << field.others << " |\n";
    }
}

// Goes through the node kinds by their index from 0 to NODE_CATEGORY_COUNT - 1; a kind with fields
// gets its field table right after its operation table, and the key kinds come last.
void printMarkdown(std::ostream& out) {
    for (int c = 0; c < NODE_CATEGORY_COUNT; ++c) {
        const CategoryInfo& category = scenetext::categoryInfo(static_cast<NodeCategory>(c));
        markdownKind(out, category);
        if (!category.fields.empty()) markdownFields(out, category);
    }
    out << "\n## key kinds\n\n"
        << "Exactly two keys always interpolate linearly; before the first key the values are the first "
           "key's, after the last they stay as they were.\n\n"
        << "| kind | meaning |\n|---|---|\n";
    for (const OpValue& kind : KEY_KINDS)
        out << "| `" << kind.name << "` (kind=" << kind.value << ") | " << kind.meaning << " |\n";
}

// ---- the command ----

// A texture op-word field by its key, printed with its values.
bool printFieldNamed(std::ostream& out, std::string_view key) {
    // Only the texture kind's fields are searched, so 'blend', 'smooth' and 'edge' resolve here
    // whatever other kinds hold.
    const CategoryInfo& textures = scenetext::categoryInfo(NodeCategory::Texture);
    for (const WordField& field : textures.fields) {
        if (field.key != key) continue;
        out << "texture op-word field, on the operations that read it:\n";
        printField(out, field, true);
        return true;
    }
    return false;
}

int runOps(const ToolCommand& command, const ParsedArgs& parsed, std::ostream& out, std::ostream& err) {
    if (parsed.flag("markdown")) {
        // --markdown always prints the whole reference, so a filter with it is refused.
        if (!parsed.positional.empty()) return usageError(command, "--markdown prints every operation", err);
        printMarkdown(out);
        return 0;
    }
    // An empty filter lists every kind, every operation and the key kinds.
    const std::string filter = parsed.positional.empty() ? std::string() : parsed.positional[0];
    if (filter == "keys") {
        printKeyKindsText(out);
        return 0;
    }
    // A filter equal to a texture field key is answered here and never reaches the kind and
    // operation search below.
    if (printFieldNamed(out, filter)) return 0;
    bool found = false;
    for (int c = 0; c < NODE_CATEGORY_COUNT; ++c) {
        const CategoryInfo& category = scenetext::categoryInfo(static_cast<NodeCategory>(c));
        // A whole kind is printed when the filter is empty or names the kind; otherwise each
        // operation's name is compared with the filter.
        const bool wholeKind = filter.empty() || filter == category.keyword;
        for (const OpInfo& op : category.ops) {
            if (!wholeKind && op.name != filter) continue;
            // Puts a blank line between operations but none before the first.
            if (found) out << '\n';
            // When a whole kind is listed, field values are left off each operation because the
            // field list after the kind prints them once; a single operation prints them inline.
            printOpText(out, category, op, !wholeKind);
            found = true;
        }
        // The field list follows only a whole kind, never a single operation.
        if (wholeKind && !category.fields.empty()) {
            out << "\ntexture op-word fields:\n";
            for (const WordField& field : category.fields) printField(out, field, true);
        }
    }
    // The key kinds close only the full listing.
    if (filter.empty()) {
        out << '\n';
        printKeyKindsText(out);
    }
    // found is set only when an operation was printed, so a kind keyword whose kind has no
    // operations also ends here.
    if (!found)
        return usageError(command,
                          "'" + filter +
                              "' is neither a node kind (texture, mesh, ...), an operation, a texture "
                              "field (blend, smooth, edge) nor 'keys'",
                          err);
    return 0;
}

}  // namespace

// constinit makes this entry constant-initialised, so other translation units can read it during
// their own static initialisation.
extern constinit const ToolCommand OPS_COMMAND = {
    "ops",
    "the operations of scene text: the list each acts in, each parameter's meaning, unit, range and named values",
    OPS_USAGE,
    {OPS_OPTIONS, 0, 1},
    runOps};

}  // namespace orvane::tool
