// Reading the binary scene script.
//
// Layout (little-endian, IEEE 754 single floats, no header, no padding):
//   script    = six category blocks in NodeCategory order
//   block     = count:u8, count x node record
//   node      = startTime:f32, endTime:f32, op list (-> animOps), op list (-> buildOps)
//   op list   = count:u8, count x operation
//   operation = name bytes + one zero byte (a lone zero: no name; 512 bytes without a zero:
//               no name, and the record goes on after them), word:u32, 12 x param:u32 raw,
//               key count:u8, key count x (time:f32, kind:u8, 12 x value:u32 raw)
//
// The reader never reads past the end of its span: a read that does not fit reads nothing
// and fails, and the caller stops there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "scene/scene_node.h"

namespace orvane {

inline constexpr std::size_t SCRIPT_NAME_FIELD_MAX = 512;  // bytes, the zero byte included

class ScriptReader {
public:
    explicit ScriptReader(std::span<const std::byte> data) : data_(data) {}

    // Copies the next n bytes raw and advances; false (and nothing read) if fewer remain.
    bool readBytes(void* destination, std::size_t n);
    // Reads a name field; an empty name, or 512 bytes with no zero among them, give "".
    bool readName(std::string& name);

    std::size_t position() const { return position_; }
    std::size_t size() const { return data_.size(); }
    // Offset of the first 512-byte name field without a zero byte, or NO_OFFSET. Such a
    // field reads as "no name", so the record cannot be written back to the same bytes.
    std::size_t firstLongName() const { return firstLongName_; }

    static constexpr std::size_t NO_OFFSET = static_cast<std::size_t>(-1);

private:
    std::span<const std::byte> data_;
    std::size_t position_ = 0;
    std::size_t firstLongName_ = NO_OFFSET;
};

// Each reads one record into its target; false when the span ended inside it (the target
// then holds what was read so far and should be dropped).
bool readOperationRecord(ScriptReader& reader, Operation& op);
bool readNodeRecord(ScriptReader& reader, SceneNode& node);

// Where a walk over the script stopped.
struct ScriptScan {
    int recordCount = 0;                                  // node records read completely, clock records included
    bool complete = true;                                 // false: the script ended inside a count or a record
    std::size_t stopOffset = 0;                           // byte offset where reading stopped (the failed read's start)
    NodeCategory stopCategory = NodeCategory::Texture;    // the block being read when it stopped
    int stopRecord = 0;                                   // the record's position within that block
    bool stopInCount = false;                             // the block's count byte itself was missing
    std::size_t firstLongName = ScriptReader::NO_OFFSET;  // see ScriptReader::firstLongName
};

// Walks the six category blocks. For each record, makeRecord(category) gives a fresh node to
// read into, and accept(category, node) takes it once it was read completely.
template <typename MakeRecord, typename Accept>
ScriptScan scanScript(std::span<const std::byte> script, MakeRecord&& makeRecord, Accept&& accept) {
    ScriptReader reader(script);
    ScriptScan scan;
    struct NoteLongName {  // on every return path
        ScriptScan& scan;
        const ScriptReader& reader;
        ~NoteLongName() { scan.firstLongName = reader.firstLongName(); }
    } note{scan, reader};
    for (int c = 0; c < NODE_CATEGORY_COUNT; ++c) {
        const auto category = static_cast<NodeCategory>(c);
        scan.stopCategory = category;
        scan.stopRecord = 0;
        std::uint8_t count = 0;
        scan.stopOffset = reader.position();
        if (!reader.readBytes(&count, 1)) {
            scan.complete = false;
            scan.stopInCount = true;
            return scan;
        }
        for (int i = 0; i < count; ++i) {
            scan.stopRecord = i;
            scan.stopOffset = reader.position();
            std::unique_ptr<SceneNode> node = makeRecord(category);
            if (!readNodeRecord(reader, *node)) {
                scan.complete = false;
                return scan;
            }
            accept(category, std::move(node));
            ++scan.recordCount;
        }
    }
    scan.stopOffset = reader.position();
    return scan;
}

}  // namespace orvane
