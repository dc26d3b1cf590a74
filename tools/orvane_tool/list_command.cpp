// orvane-tool list: the entries of an asset pack, one "NAME SIZE" line each, in pack order.
#include <ostream>

#include "orvane_tool/pack_file.h"
#include "orvane_tool/tool_args.h"

namespace orvane::tool {
namespace {

int runList(const ToolCommand& /*command*/, const ParsedArgs& parsed, std::ostream& out, std::ostream& err) {
    const auto pack = readPackFile(parsed.positional[0], err);
    if (!pack) return 1;
    for (const PackEntry& entry : pack->entries) out << entry.name << ' ' << entry.size << '\n';
    return 0;
}

}  // namespace

extern constinit const ToolCommand LIST_COMMAND = {
    .name = "list",
    .summary = "the entries of an asset pack",
    .usage =
        "usage: orvane-tool list PACK.pak\n"
        "\n"
        "Prints one line per entry in pack order: its name, a space and its size in bytes.\n"
        "A malformed pack is refused with the byte offset of the entry that breaks it.\n",
    .args = {{}, 1, 1},
    .run = runList,
};

}  // namespace orvane::tool
