// orvane-tool unpack: every entry of an asset pack written as a file into a directory.
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <vector>

#include "orvane_tool/cli/tool_args.h"
#include "orvane_tool/files/output_file.h"
#include "orvane_tool/files/pack_file.h"

namespace orvane::tool {
namespace {

constexpr std::string_view UNPACK_USAGE = R"(usage: orvane-tool unpack PACK.pak -d DIR

Writes every entry of the pack as a file named by the entry into DIR (made if missing).
A malformed pack is refused with the byte offset of the entry that breaks it, and a
pack whose entry names are not plain file names (a '/', '.', '..', empty) or repeat
an earlier name is refused before anything is written.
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

    // All or nothing: every entry is written to a temporary file first; only when all of them
    // are whole are they renamed into place, and a directory made here goes again on failure.
    std::error_code ec;
    const bool madeDirectory = std::filesystem::create_directories(directory, ec);
    if (ec) return inputError(directory, "cannot create: " + ec.message(), err);
    std::vector<std::unique_ptr<OutputFile>> files;
    std::string error, failedPath;
    for (const PackEntry& entry : pack->entries) {
        failedPath = (std::filesystem::path(directory) / entry.name).string();
        const std::span<const std::byte> data(pack->bytes.data() + entry.dataOffset, entry.size);
        files.push_back(std::make_unique<OutputFile>());
        if (!files.back()->open(failedPath, error) || !files.back()->write(data, error) || !files.back()->finish(error))
            break;
        error.clear();
    }
    for (std::size_t i = 0; error.empty() && i < files.size(); ++i)
        if (!files[i]->commit(error)) failedPath = files[i]->target();
    if (!error.empty()) {
        files.clear();                                              // removes the temporary files
        if (madeDirectory) std::filesystem::remove(directory, ec);  // only if empty
        return inputError(failedPath, "cannot write: " + error, err);
    }
    return 0;
}

}  // namespace

extern constinit const ToolCommand UNPACK_COMMAND = {
    "unpack", "the entries of an asset pack as files", UNPACK_USAGE, {UNPACK_OPTIONS, 1, 1}, runUnpack};

}  // namespace orvane::tool
