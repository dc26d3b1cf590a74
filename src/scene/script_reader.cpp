/*
 * Reads the binary scene script from a byte span through a cursor that only moves forward.
 * readBytes and readName are the only calls that move the cursor, and a read that does not fit
 * leaves the cursor where it was. readOperationRecord and readNodeRecord build on them: a node's
 * two times come first, then its two operation lists, each a count byte followed by that many
 * operations with their keys.
 */
#include "scene/script_reader.h"

#include <cstring>

namespace orvane {

bool ScriptReader::readBytes(void* destination, std::size_t n) {
    // Written as a subtraction so that a huge n cannot wrap around; position_ never passes the
    // span's end, so the subtraction itself cannot wrap.
    if (n > data_.size() - position_) return false;
    std::memcpy(destination, data_.data() + position_, n);
    position_ += n;
    return true;
}

bool ScriptReader::readName(std::string& name) {
    const std::size_t start = position_;
    const std::size_t available = data_.size() - start;
    // The zero byte is looked for in at most 512 bytes; with 3 bytes "ab\0" left, it is found at
    // index 2, the name is "ab" and the cursor moves 3.
    const std::size_t limit = available < SCRIPT_NAME_FIELD_MAX ? available : SCRIPT_NAME_FIELD_MAX;
    const auto* bytes = reinterpret_cast<const char*>(data_.data() + start);
    const void* zero = std::memchr(bytes, 0, limit);
    if (zero == nullptr) {
        if (limit < SCRIPT_NAME_FIELD_MAX) return false;  // the span ends inside the name
        name.clear();                                     // 512 bytes and no zero: no name
        // Only the first such field is kept; later ones leave the offset alone.
        if (firstLongName_ == NO_OFFSET) firstLongName_ = start;
        position_ += SCRIPT_NAME_FIELD_MAX;
        return true;
    }
    const auto length = static_cast<std::size_t>(static_cast<const char*>(zero) - bytes);
    name.assign(bytes, length);
    position_ += length + 1;
    return true;
}

// Little-endian on disk and in memory (x86-64, AArch64), so words are copied as they stand.
static_assert(std::endian::native == std::endian::little, "the scene script is little-endian");

bool readOperationRecord(ScriptReader& reader, Operation& op) {
    std::uint8_t keyCount = 0;
    if (!reader.readName(op.name) || !reader.readBytes(&op.word, 4) ||
        !reader.readBytes(op.params.data(), sizeof op.params) || !reader.readBytes(&keyCount, 1))
        return false;
    for (int k = 0; k < keyCount; ++k) {
        // The key is appended before it is read, so a failed read leaves a partly filled key in
        // the list.
        OpKey* key = op.keys.append(std::make_unique<OpKey>());
        if (!reader.readBytes(&key->time, 4) || !reader.readBytes(&key->kind, 1) ||
            !reader.readBytes(key->values.data(), sizeof key->values))
            return false;
    }
    return true;
}

static bool readOpList(ScriptReader& reader, PtrList<Operation>& list) {
    std::uint8_t count = 0;
    if (!reader.readBytes(&count, 1)) return false;
    for (int i = 0; i < count; ++i)
        if (!readOperationRecord(reader, *list.append(std::make_unique<Operation>()))) return false;
    return true;
}

// && stops at the first failed read, so the later fields keep what they held.
bool readNodeRecord(ScriptReader& reader, SceneNode& node) {
    return reader.readBytes(&node.startTime, 4) && reader.readBytes(&node.endTime, 4) &&
           readOpList(reader, node.animOps) && readOpList(reader, node.buildOps);
}

}  // namespace orvane
