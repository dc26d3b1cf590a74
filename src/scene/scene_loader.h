// loadScene: fills the registry and the clock from a binary scene script.
#pragma once

#include <memory>
#include <span>

#include "scene/clock_node.h"
#include "scene/script_reader.h"

namespace orvane {

// Makes a default node of a category's class (never called for the clock).
using NodeFactory = std::unique_ptr<SceneNode> (*)(NodeCategory);

// Reads every node record: nodes of categories 0-3 and 5 are made by `makeNode` and appended
// to their registry list; clock records are read into `clock` (each record's lifetime
// replaces the previous one, its operations are appended). The result's recordCount counts
// all records read, the clock's included, and is the total the build pass works through.
//
// A script that ends inside a record stops the loader: the records read completely stay, the
// partial one is dropped, and the result says where (complete = false). Bytes after the six
// blocks are left unread (stopOffset < script size).
ScriptScan loadScene(std::span<const std::byte> script, NodeRegistry& registry, ClockNode& clock, NodeFactory makeNode);

}  // namespace orvane
