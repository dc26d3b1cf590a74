// orvane-tool list: the entries of an asset pack, one "NAME SIZE" line each, in pack order.
#include <ostream>

#include "orvane_tool/cli/tool_args.h"
#include "orvane_tool/files/pack_file.h"

namespace orvane::tool {
namespace {

constexpr std::string_view LIST_USAGE = R"(usage: orvane-tool list PACK.pak

Prints one line per entry in pack order: its name, a space and its size in bytes.
A malformed pack is refused with the byte offset of the entry that breaks it.
)";

int runList(const ToolCommand& /*command*/, const ParsedArgs& parsed, std::ostream& out, std::ostream& err) {
    const auto pack = readPackFile(parsed.positional[0], err);
    if (!pack) return 1;
    for (const PackEntry& entry : pack->entries) out << entry.name << ' ' << entry.size << '\n';
    return 0;
}

}  // namespace

extern constinit const ToolCommand LIST_COMMAND = {
    "list", "the entries of an asset pack", LIST_USAGE, {{}, 1, 1}, runList};

}  // namespace orvane::tool
