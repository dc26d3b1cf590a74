// orvane-tool list: the entries of an asset pack, one "NAME SIZE" line each, in pack order.
#include <ostream>

#include "orvane_tool/cli/tool_args.h"
#include "orvane_tool/files/pack_file.h"
#include "orvane_tool/scene/pack_assets.h"

namespace orvane::tool {
namespace {

constexpr std::string_view LIST_USAGE = R"(usage: orvane-tool list PACK.pak

Prints one line per entry in pack order: its name, a space and its size in bytes.
A malformed pack is refused with the byte offset of the entry that breaks it. An
image (.tga) or mesh file (.msh) the demo cannot read whole (TEX_IMAGE and MESH_FILE
would leave their texture or mesh as it was) gets a warning on standard error.
)";

int runList(const ToolCommand& /*command*/, const ParsedArgs& parsed, std::ostream& out, std::ostream& err) {
    const auto pack = readPackFile(parsed.positional[0], err);
    if (!pack) return 1;
    for (const PackEntry& entry : pack->entries) out << entry.name << ' ' << entry.size << '\n';
    // What the demo would silently leave out: an image or mesh file it cannot read whole.
    for (std::size_t i = 0; i < pack->entries.size(); ++i) {
        const PackEntry& entry = pack->entries[i];
        const std::string problem =
            assetProblem(entry.name, std::span(pack->bytes).subspan(entry.dataOffset, entry.size));
        if (!problem.empty())
            err << parsed.positional[0] << ": warning: entry " << i << " ('" << entry.name << "') " << problem << '\n';
    }
    return 0;
}

}  // namespace

extern constinit const ToolCommand LIST_COMMAND = {
    "list", "the entries of an asset pack", LIST_USAGE, {{}, 1, 1}, runList};

}  // namespace orvane::tool
