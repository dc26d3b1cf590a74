// Fuzz target: the tool's own asset-pack reader (list, unpack, render --pack) on any bytes.
//
// A pack it accepts is a chain of entries that covers the bytes exactly, each inside them; an
// entry's name is safe to unpack or the reason says why not.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "orvane_tool/files/pack_file.h"

using namespace orvane::tool;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = std::as_bytes(std::span(data, size));
    std::string error;
    const auto entries = readPackEntries(bytes, error);
    if (!entries) {
        if (error.rfind("byte ", 0) != 0) std::abort();
        return 0;
    }
    std::size_t next = 0;
    for (const PackEntry& entry : *entries) {
        if (entry.offset != next || entry.dataOffset > size || entry.size > size - entry.dataOffset) std::abort();
        if (entry.name.size() > PACK_NAME_FIELD_MAX) std::abort();
        const std::string reason = unsafeFileNameReason(entry.name);
        if (reason.empty() && (entry.name.find('/') != std::string::npos || entry.name == ".." || entry.name.empty()))
            std::abort();
        next = entry.dataOffset + entry.size;
    }
    if (next != size) std::abort();
    return 0;
}
