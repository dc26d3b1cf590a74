// orvane-tool list: the entries of an asset pack, one "NAME SIZE" line each, in pack order.
#include <ostream>

#include "orvane_tool/pack_file.h"
#include "orvane_tool/tool_args.h"

namespace orvane::tool {

int runList(Args args, std::ostream& out, std::ostream& err) {
    const ToolCommand& command = commandNamed("list");
    const auto parsed = parseArgs(args, command, "", 1, 1, err);
    if (!parsed) return 2;
    if (parsed->help) {
        out << command.usage;
        return 0;
    }
    const auto pack = readPackFile(parsed->positional[0], err);
    if (!pack) return 1;
    for (const PackEntry& entry : pack->entries) out << entry.name << ' ' << entry.size << '\n';
    return 0;
}

}  // namespace orvane::tool
