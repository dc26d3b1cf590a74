// orvane-tool unpack: every entry of an asset pack written as a file into a directory.
#include <filesystem>
#include <map>
#include <ostream>

#include "orvane_tool/cli/tool_args.h"
#include "orvane_tool/files/pack_file.h"
#include "orvane_tool/files/staged_directory.h"

namespace orvane::tool {
namespace {

constexpr std::string_view UNPACK_USAGE = R"(usage: orvane-tool unpack PACK.pak -d DIR

Writes every entry of the pack as a file named by the entry into DIR (made if missing).
A malformed pack is refused with the byte offset of the entry that breaks it, and a
pack whose entry names are not plain file names (a '/', '.', '..', empty) or repeat
an earlier name is refused before anything is written. Every entry is written or none:
they are written into a temporary folder inside DIR and moved into place together
(TERM or Ctrl-C before that leaves none). A symbolic link in DIR at an entry's name is
replaced by the entry, never written through; a directory, FIFO or device there, or
the pack itself, is refused.
)";

constexpr OptionRule UNPACK_OPTIONS[] = {{"d", true, "-d DIR is required"}};

int runUnpack(const ToolCommand& /*command*/, const ParsedArgs& parsed, std::ostream& /*out*/, std::ostream& err) {
    const std::string& directory = *parsed.option('d');  // a required option: given
    const std::string& input = parsed.positional[0];
    const auto pack = readPackFile(input, err);
    if (!pack) return 1;

    // The whole pack is checked before anything is written.
    std::map<std::string_view, std::size_t> firstWithName;
    for (std::size_t i = 0; i < pack->entries.size(); ++i) {
        const PackEntry& entry = pack->entries[i];
        const std::string where = "byte " + std::to_string(entry.offset) + ": entry " + std::to_string(i);
        if (const std::string reason = unsafeFileNameReason(entry.name); !reason.empty())
            return inputError(input, where + " has an unsafe name: " + reason, err);
        const auto [it, added] = firstWithName.emplace(entry.name, i);
        if (!added)
            return inputError(
                input, where + " repeats the name '" + entry.name + "' of entry " + std::to_string(it->second), err);
    }

    // All or nothing: every entry is written whole into a staging directory inside DIR, one
    // file open at a time, and only then are they all moved into place; a link at an entry's
    // name is replaced, never written through. A directory made here goes again on failure.
    std::error_code ec;
    const bool madeDirectory = std::filesystem::create_directories(directory, ec);
    if (ec) return inputError(directory, "cannot create: " + ec.message(), err);
    std::string error, failedPath = directory;
    {
        StagedDirectory staged;
        bool written = staged.open(directory, error);
        for (std::size_t i = 0; written && i < pack->entries.size(); ++i) {
            const PackEntry& entry = pack->entries[i];
            failedPath = (std::filesystem::path(directory) / entry.name).string();
            written = staged.add(entry.name, std::span(pack->bytes.data() + entry.dataOffset, entry.size), error);
        }
        std::string failedName;
        if (written && !staged.commit(error, failedName))
            failedPath = failedName.empty() ? directory : (std::filesystem::path(directory) / failedName).string();
    }  // the staging directory goes here, with what is left in it
    if (!error.empty()) {
        if (madeDirectory) std::filesystem::remove(directory, ec);  // only if empty
        return inputError(failedPath, "cannot write: " + error, err);
    }
    return 0;
}

}  // namespace

extern constinit const ToolCommand UNPACK_COMMAND = {
    "unpack", "the entries of an asset pack as files", UNPACK_USAGE, {UNPACK_OPTIONS, 1, 1}, runUnpack};

}  // namespace orvane::tool
