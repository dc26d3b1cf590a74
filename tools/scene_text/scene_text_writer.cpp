// The decompiler: a document as scene text. Everything a record holds is written, so the text
// compiles back to the same bytes; zero parameters and default flags are left out, and a value
// that is exactly one of its parameter's named values is written by name.
#include <string>

#include "scene_text/op_catalog.h"
#include "scene_text/op_docs.h"
#include "scene_text/scene_text.h"
#include "scene_text/value_format.h"

namespace orvane::scenetext {
namespace {

// Escapes a double quote or backslash with a backslash and writes newline and tab as \n and \t;
// any other byte below 0x20 or from 0x7f up becomes \x plus two lowercase hex digits, so byte 0xE9
// is written as \xe9. Bytes are read as unsigned so high bytes are not negative.
std::string quoted(const std::string& text) {
    static const char* hex = "0123456789abcdef";
    std::string out = "\"";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c >= 0x7f) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += ch;
        }
    }
    return out + '"';
}

// Takes the catalog's name for parameter i when the op is known and that name is non-empty,
// otherwise falls back to a positional name such as p3.
std::string paramName(const OpInfo* info, int i) {
    if (info != nullptr && !info->params[static_cast<std::size_t>(i)].empty())
        return std::string(info->params[static_cast<std::size_t>(i)]);
    return "p" + std::to_string(i);
}

// A value that is exactly a named value of its parameter is written by that name.
void writeValues(std::string& out, const OpInfo* info, const OpDoc* doc, const ParamWords& values) {
    for (int i = 0; i < OP_PARAM_COUNT; ++i) {
        const std::uint32_t bits = values[static_cast<std::size_t>(i)];
        if (bits == 0) continue;
        // A value gets a name only when the whole word equals one of that parameter's documented
        // values; anything else goes through formatWord.
        const OpValue* named =
            doc != nullptr ? valueOfWord(doc->params[static_cast<std::size_t>(i)].values, bits) : nullptr;
        out += ' ' + paramName(info, i) + '=' + (named != nullptr ? std::string(named->name) : formatWord(bits));
    }
}

// Gives the catalog name for a key kind, or kind=N when the kind is not in the catalog.
std::string kindText(std::uint8_t kind) {
    if (const OpValue* named = findKeyKind(kind)) return std::string(named->name);
    return "kind=" + std::to_string(kind);
}

void writeWordFields(std::string& out, const CategoryInfo& category, std::uint32_t word) {
    // Type, enabled and animated bits count as known from the start because writeOperation already
    // writes them as the op name and the disabled and animated flags.
    std::uint32_t known = OP_TYPE_MASK | OP_ENABLED | OP_ANIMATED;
    for (const WordField& field : category.fields) {
        // Builds each field's mask from its width and shift: width 3 at shift 4 gives mask 0x70,
        // and a word of 0x50 yields value 5.
        const std::uint32_t mask = ((1u << field.width) - 1u) << field.shift;
        known |= mask;
        const std::uint32_t value = (word & mask) >> field.shift;
        if (value == 0) continue;
        const OpValue* named = findValue(field.values, static_cast<int>(value));
        // A one-bit field with no named values is written as its bare key; other fields are
        // written as key=name when the value is named, or else as key=number.
        if (field.values.empty() && field.width == 1)
            out += ' ' + std::string(field.key);
        else if (named != nullptr)
            out += ' ' + std::string(field.key) + '=' + std::string(named->name);
        else
            out += ' ' + std::string(field.key) + '=' + std::to_string(value);
    }
    // Bits that no field and none of the three flags cover are written as a hex bits= entry, so
    // they are still in the text.
    if (const std::uint32_t rest = word & ~known; rest != 0) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "0x%08x", rest);
        out += " bits=";
        out += buffer;
    }
}

void writeOperation(std::string& out, const CategoryInfo& category, const Operation& op) {
    const OpInfo* info = findOp(category.category, op.opType());
    const OpDoc* doc = findOpDoc(category.category, op.opType());
    out += "    ";
    // An op type missing from the catalog is written as op followed by its number.
    out += info != nullptr ? std::string(info->name) : "op " + std::to_string(op.opType());
    if (!op.enabled()) out += " disabled";
    if (op.animated()) out += " animated";
    writeWordFields(out, category, op.word);
    writeValues(out, info, doc, op.params);
    if (!op.name.empty()) out += ' ' + quoted(op.name);
    out += '\n';
    for (const OpKey& key : op.keys) {
        // Each key goes on its own line under the op, with its time passed to formatWord as the
        // float's bit pattern, then its kind and any non-zero values.
        out += "      key " + formatWord(std::bit_cast<std::uint32_t>(key.time)) + ' ' + kindText(key.kind);
        writeValues(out, info, doc, key.values);
        out += '\n';
    }
}

void writeNode(std::string& out, const CategoryInfo& category, const SceneNode& node) {
    // Node times are passed to formatWord as the float's bit pattern, like key times.
    out += std::string(category.keyword) + " start=" + formatWord(std::bit_cast<std::uint32_t>(node.startTime)) +
           " end=" + formatWord(std::bit_cast<std::uint32_t>(node.endTime)) + " {\n";
    const std::pair<const char*, const PtrList<Operation>*> sections[] = {{"anim", &node.animOps},
                                                                          {"build", &node.buildOps}};
    // The anim section is written before the build section, and an empty section is left out
    // entirely.
    for (const auto& [keyword, ops] : sections) {
        if (ops->empty()) continue;
        out += std::string("  ") + keyword + " {\n";
        for (const Operation& op : *ops) writeOperation(out, category, op);
        out += "  }\n";
    }
    out += "}\n";
}

}  // namespace

std::string_view categoryKeyword(NodeCategory category) { return categoryInfo(category).keyword; }

std::string decompileScene(const SceneDocument& document) {
    std::string out;
    // Walks the categories in enum order; before each node a # line gives the category keyword and
    // the node's index within that category, counting from 0.
    for (int c = 0; c < NODE_CATEGORY_COUNT; ++c) {
        const CategoryInfo& category = categoryInfo(static_cast<NodeCategory>(c));
        int index = 0;
        for (const SceneNode& node : document.records[static_cast<std::size_t>(c)]) {
            out += "\n# " + std::string(category.keyword) + ' ' + std::to_string(index++) + '\n';
            writeNode(out, category, node);
        }
    }
    return out;
}

}  // namespace orvane::scenetext
