// orvane-tool pack: files into an asset pack, each entry named by its file's base name.
#include <filesystem>
#include <limits>
#include <map>
#include <ostream>

#include "orvane_tool/cli/tool_args.h"
#include "orvane_tool/files/file_io.h"
#include "orvane_tool/files/pack_file.h"

namespace orvane::tool {
namespace {

constexpr std::string_view PACK_USAGE = R"(usage: orvane-tool pack FILE... -o PACK.pak

Writes an asset pack holding the files in the order given, each entry named by its
file's base name. Refuses two files with the same base name and names longer than
511 bytes; on an error writes no output file.
)";

constexpr OptionRule PACK_OPTIONS[] = {{"o", true, "-o PACK.pak is required"}};

int runPack(const ToolCommand& /*command*/, const ParsedArgs& parsed, std::ostream& /*out*/, std::ostream& err) {
    const std::string& output = *parsed.option('o');  // a required option: given

    // Every name is checked before any file is read, so a refused list costs nothing.
    std::map<std::string, std::string> pathOfName;
    for (const std::string& path : parsed.positional) {
        // The entry name is the base name only: "a/x.png" and "b/x.png" both give "x.png" and
        // collide below.
        const std::string name = std::filesystem::path(path).filename().string();
        // An empty reason means the name is accepted.
        if (const std::string reason = unsafeFileNameReason(name); !reason.empty())
            return inputError(path, "cannot be packed: " + reason, err);
        // Length is in bytes of the base name; the usage text gives the limit as 511.
        if (name.size() > PACK_NAME_MAX)
            return inputError(path,
                              "its name is " + std::to_string(name.size()) + " bytes; an entry name holds at most " +
                                  std::to_string(PACK_NAME_MAX),
                              err);
        // emplace fails on a name already present, and it->second is then the earlier path that
        // took it.
        const auto [it, added] = pathOfName.emplace(name, path);
        if (!added) return inputError(path, "its name '" + name + "' is already taken by " + it->second, err);
    }

    std::vector<std::byte> pack;
    std::string error;
    for (const std::string& path : parsed.positional) {
        const auto bytes = readFileBytes(path, error);
        if (!bytes) return inputError(path, error, err);
        // An entry's size must fit in 32 bits.
        if (bytes->size() > std::numeric_limits<std::uint32_t>::max())
            return inputError(path, "too large for a pack entry (at most 4 GiB - 1 bytes)", err);
        // Entries follow command-line order; the name is derived the same way as in the check
        // above, so it matches.
        appendPackEntry(pack, std::filesystem::path(path).filename().string(), *bytes);
    }
    // The pack is written only after every file has been read, so any earlier return leaves no
    // output file.
    if (!writeFileAtomically(output, pack, error)) return inputError(output, "cannot write: " + error, err);
    return 0;
}

}  // namespace

extern constinit const ToolCommand PACK_COMMAND = {"pack",
                                                   "files into an asset pack",
                                                   PACK_USAGE,
                                                   {PACK_OPTIONS, 1, std::numeric_limits<std::size_t>::max()},
                                                   runPack};

}  // namespace orvane::tool
