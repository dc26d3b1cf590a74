// An enabled operation of any node kind, built from its type and parameters by index.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "scene/operation.h"

namespace orvane::test {

inline Operation makeOp(std::uint8_t type, std::initializer_list<std::pair<int, float>> params = {}) {
    Operation op;
    op.word = OP_ENABLED | type;
    for (const auto& [index, value] : params) op.setParam(index, value);
    return op;
}

// Applies the operation to any node.
template <typename Node>
void applyOp(Node& node, std::uint8_t type, std::initializer_list<std::pair<int, float>> params = {}) {
    Operation op = makeOp(type, params);
    node.applyOp(op);
}

}  // namespace orvane::test
