// SceneDocument: a binary scene script held record by record.
//
// Unlike the loader, which merges every clock record into the one clock, a document keeps
// each record of each category as it stands, so that writing it back gives the same bytes.
// Records are plain SceneNodes (lifetime and two operation lists).
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "scene/script_reader.h"

namespace orvane::scenetext {

// The binary format's limits: counts are single bytes, names end within a 512-byte field.
inline constexpr int MAX_RECORD_COUNT = 255;
inline constexpr std::size_t MAX_NAME_LENGTH = SCRIPT_NAME_FIELD_MAX - 1;

struct SceneDocument {
    std::array<PtrList<SceneNode>, NODE_CATEGORY_COUNT> records;

    PtrList<SceneNode>& list(NodeCategory c) { return records[static_cast<std::size_t>(c)]; }
    const PtrList<SceneNode>& list(NodeCategory c) const { return records[static_cast<std::size_t>(c)]; }
};

struct DocumentRead {
    SceneDocument document;  // the records read completely
    ScriptScan scan;         // where reading stopped, and whether the script ended early
};

DocumentRead readSceneDocument(std::span<const std::byte> script);

// Why a document cannot be written (a count over 255, a name over 511 bytes or holding a zero
// byte), or "" when it can.
std::string checkWritable(const SceneDocument& document);

// The binary script; the document must pass checkWritable.
std::vector<std::byte> writeSceneScript(const SceneDocument& document);

}  // namespace orvane::scenetext
