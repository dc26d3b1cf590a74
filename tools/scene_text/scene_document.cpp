/*
 * Reads a binary scene script into a SceneDocument, record by record, and writes one back.
 * readSceneDocument gives scanScript a factory for plain SceneNodes and a sink that appends each
 * finished node to its category's list. writeSceneScript first requires checkWritable to pass,
 * then serialises through ScriptWriter category by category: a count byte, then each node's times
 * and its anim and build lists.
 */
#include "scene_text/scene_document.h"

#include <cstring>
#include <stdexcept>

namespace orvane::scenetext {

DocumentRead readSceneDocument(std::span<const std::byte> script) {
    DocumentRead read;
    read.scan = scanScript(
        script, [](NodeCategory) { return std::make_unique<SceneNode>(); },
        [&](NodeCategory c, std::unique_ptr<SceneNode> node) { read.document.list(c).append(std::move(node)); });
    return read;
}

std::string checkWritable(const SceneDocument& document) {
    // Yields "" when the count fits in the format's count byte, so callers test for an empty
    // string.
    auto countError = [](int count, const char* what) {
        return count > MAX_RECORD_COUNT ? std::string("more than 255 ") + what : std::string();
    };
    for (const auto& list : document.records) {
        if (auto e = countError(list.count(), "records in one category"); !e.empty()) return e;
        for (const SceneNode& node : list)
            for (const PtrList<Operation>* ops : {&node.animOps, &node.buildOps}) {
                if (auto e = countError(ops->count(), "operations in one list"); !e.empty()) return e;
                for (const Operation& op : *ops) {
                    if (auto e = countError(op.keys.count(), "keys in one operation"); !e.empty()) return e;
                    if (op.name.size() > MAX_NAME_LENGTH) return "a name longer than 511 bytes";
                    // The writer ends each name with a zero byte, so a zero inside the name would
                    // end it early when read back.
                    if (op.name.find('\0') != std::string::npos) return "a name holding a zero byte";
                }
            }
    }
    return {};
}

namespace {

class ScriptWriter {
public:
    void bytes(const void* data, std::size_t n) {
        const auto* p = static_cast<const std::byte*>(data);
        out.insert(out.end(), p, p + n);
    }
    // Keeps only the low byte: 256 would be written as 0, which is why writeSceneScript runs
    // checkWritable first.
    void count(int n) { byte(static_cast<std::uint8_t>(n)); }
    void byte(std::uint8_t b) { bytes(&b, 1); }

    // Layout: name bytes, a zero terminator, the 4-byte op word, the whole parameter array, a key
    // count byte, then for each key its 4-byte time, kind byte and value array; all are copied as
    // they lie in memory.
    void operation(const Operation& op) {
        bytes(op.name.data(), op.name.size());
        byte(0);
        bytes(&op.word, 4);
        bytes(op.params.data(), sizeof op.params);
        count(op.keys.count());
        for (const OpKey& key : op.keys) {
            bytes(&key.time, 4);
            byte(key.kind);
            bytes(key.values.data(), sizeof key.values);
        }
    }

    void node(const SceneNode& node) {
        bytes(&node.startTime, 4);
        bytes(&node.endTime, 4);
        // Each list is its count byte followed by its operations, anim first.
        for (const PtrList<Operation>* ops : {&node.animOps, &node.buildOps}) {
            count(ops->count());
            for (const Operation& op : *ops) operation(op);
        }
    }

    std::vector<std::byte> out;
};

}  // namespace

std::vector<std::byte> writeSceneScript(const SceneDocument& document) {
    // Refuses to write rather than emit counts or names that would read back differently.
    if (const std::string error = checkWritable(document); !error.empty())
        throw std::invalid_argument("scene cannot be written: " + error);
    ScriptWriter writer;
    for (const auto& list : document.records) {
        writer.count(list.count());
        for (const SceneNode& node : list) writer.node(node);
    }
    // Each category's list is written in records' index order, so a document read by
    // readSceneDocument writes back in the same order.
    return std::move(writer.out);
}

}  // namespace orvane::scenetext
