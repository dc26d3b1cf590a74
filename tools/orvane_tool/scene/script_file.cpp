/*
 * Reads a binary scene script from disk, decodes it into a document and refuses it with a
 * byte-offset message when the scan stopped somewhere unacceptable. readScriptFile reads the
 * bytes, hands them to readSceneDocument and then asks scriptProblem whether the scan it got back
 * passes under the chosen Strictness.
 */
#include "orvane_tool/scene/script_file.h"

#include <ostream>

#include "orvane_tool/cli/tool_args.h"
#include "orvane_tool/files/file_io.h"
#include "scene_text/scene_text.h"

namespace orvane::tool {

std::string scriptProblem(const ScriptScan& scan, std::size_t fileSize, Strictness strictness) {
    const std::string where = "byte " + std::to_string(scan.stopOffset) + ": ";
    const std::string kind(scenetext::categoryKeyword(scan.stopCategory));
    const std::string size = " (the file is " + std::to_string(fileSize) + " bytes)";
    // An incomplete scan stopped either while reading a block's record count or inside record
    // stopRecord, which began at stopOffset. Both messages end with the file's size so the reader
    // can see how far short it fell.
    if (!scan.complete)
        return where +
               (scan.stopInCount ? "truncated: the " + kind + " block's record count is missing"
                                 : "truncated: " + kind + " record " + std::to_string(scan.stopRecord) +
                                       " starts here and runs past the end of the file") +
               size;
    // Trailing bytes are a problem only under WholeFile. For example, a scan ending at byte 100 of
    // a 104-byte file gives "byte 100: 4 bytes follow the last block...". AllowTrailing passes
    // such a file and leaves the extra bytes to the caller.
    if (strictness == Strictness::WholeFile && scan.stopOffset != fileSize)
        return where + std::to_string(fileSize - scan.stopOffset) +
               " bytes follow the last block; a scene script ends with its particles block";
    return {};
}

std::optional<ScriptFile> readScriptFile(const std::string& path, Strictness strictness, std::ostream& err) {
    std::string error;
    auto bytes = readFileBytes(path, error, SCENE_INPUT_MAX);
    if (!bytes) {
        inputError(path, error, err);
        return std::nullopt;
    }
    ScriptFile file{std::move(*bytes), {}};
    // The document is decoded from the bytes already stored in the ScriptFile, the same buffer
    // that is returned to the caller.
    file.read = scenetext::readSceneDocument(file.bytes);
    if (const std::string problem = scriptProblem(file.read.scan, file.bytes.size(), strictness); !problem.empty()) {
        inputError(path, problem, err);
        return std::nullopt;
    }
    return file;
}

}  // namespace orvane::tool
