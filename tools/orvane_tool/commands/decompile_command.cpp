// orvane-tool decompile: a binary scene script to scene text.
#include <ostream>

#include "orvane_tool/cli/tool_args.h"
#include "orvane_tool/files/file_io.h"
#include "orvane_tool/scene/script_file.h"
#include "scene_text/scene_text.h"

namespace orvane::tool {
namespace {

constexpr std::string_view DECOMPILE_USAGE = R"(usage: orvane-tool decompile SCENE.bin [-o SCENE.txt]

Writes the script as scene text (to standard output without -o). Compiling the text
gives back the same bytes. A truncated or malformed script is refused with the byte
offset where it goes wrong.
)";

// -o is the only option, and it is optional: without it the text is written to out.
constexpr OptionRule DECOMPILE_OPTIONS[] = {{"o"}};

int runDecompile(const ToolCommand& /*command*/, const ParsedArgs& parsed, std::ostream& out, std::ostream& err) {
    const std::string& input = parsed.positional[0];
    // WholeFile is used here, where eval and info use AllowTrailing. A null result returns 1 with
    // no message printed by this function.
    const auto file = readScriptFile(input, Strictness::WholeFile, err);
    if (!file) return 1;
    // NO_OFFSET means no such field was seen; any other value is the byte offset put into the
    // message.
    if (file->read.scan.firstLongName != ScriptReader::NO_OFFSET)
        return inputError(input,
                          "byte " + std::to_string(file->read.scan.firstLongName) +
                              ": a 512-byte name field without a zero byte (read as no name) cannot be "
                              "written back as text",
                          err);

    const std::string text = "# Orvane scene text, decompiled\n" + scenetext::decompileScene(file->read.document);
    const std::string* output = parsed.option('o');
    if (output == nullptr) {
        out << text;
        return 0;
    }
    std::string error;
    if (!writeFileAtomically(*output, std::as_bytes(std::span(text)), error))
        return inputError(*output, "cannot write: " + error, err);
    return 0;
}

}  // namespace

extern constinit const ToolCommand DECOMPILE_COMMAND = {
    "decompile", "a binary scene script to scene text", DECOMPILE_USAGE, {DECOMPILE_OPTIONS, 1, 1}, runDecompile};

}  // namespace orvane::tool
