/*
 * Keeps the one registered table and searches it linearly by number; the first entry with a
 * matching id wins.
 */
#include "platform/resources.h"

namespace orvane::platform {
namespace {
std::span<const Resource> registered;
}

void registerResources(std::span<const Resource> table) { registered = table; }

std::optional<std::span<const std::byte>> findResource(int id) {
    for (const Resource& r : registered)
        if (r.id == id) return std::span<const std::byte>(r.begin, r.end);
    return std::nullopt;
}

}  // namespace orvane::platform
