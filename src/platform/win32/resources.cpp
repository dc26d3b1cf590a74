// Resources on Windows: a registered table first (tests and tools register their own), else the
// executable's own RCDATA resources by number, as the resource script (orvane.rc.in) puts them.
#include "platform/resources.h"

#include <windows.h>

namespace orvane::platform {
namespace {
std::span<const Resource> registered;
}

void registerResources(std::span<const Resource> table) { registered = table; }

std::optional<std::span<const std::byte>> findResource(int id) {
    for (const Resource& r : registered)
        if (r.id == id) return std::span<const std::byte>(r.begin, r.end);
    const HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(10));  // 10: RT_RCDATA
    if (found == nullptr) return std::nullopt;
    HGLOBAL loaded = LoadResource(module, found);
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr) return std::nullopt;
    const auto* begin = static_cast<const std::byte*>(bytes);
    return std::span<const std::byte>(begin, SizeofResource(module, found));
}

}  // namespace orvane::platform
