// orvane-tool decompile: a binary scene script to scene text.
#include <ostream>

#include "orvane_tool/file_io.h"
#include "orvane_tool/script_file.h"
#include "orvane_tool/tool_args.h"
#include "scene_text/scene_text.h"

namespace orvane::tool {

int runDecompile(Args args, std::ostream& out, std::ostream& err) {
    const ToolCommand& command = commandNamed("decompile");
    const auto parsed = parseArgs(args, command, "o", 1, 1, err);
    // Status 2 means the command line itself was refused; an unreadable script returns 1 below.
    if (!parsed) return 2;
    if (parsed->help) {
        out << command.usage;
        return 0;
    }
    const std::string& input = parsed->positional[0];
    const auto file = readScriptFile(input, Strictness::WholeFile, err);
    if (!file) return 1;
    // A name field filling all 512 bytes with no zero byte was read as no name, so its text would
    // not round-trip. The script is refused rather than written out with the name lost.
    if (file->read.scan.firstLongName != ScriptReader::NO_OFFSET)
        return inputError(input,
                          "byte " + std::to_string(file->read.scan.firstLongName) +
                              ": a 512-byte name field without a zero byte (read as no name) cannot be "
                              "written back as text",
                          err);

    const std::string text = "# Orvane scene text, decompiled\n" + scenetext::decompileScene(file->read.document);
    const std::string* output = parsed->option('o');
    // Without -o the text goes to standard output and no file is written.
    if (output == nullptr) {
        out << text;
        return 0;
    }
    std::string error;
    // The string's characters are written as raw bytes, with no trailing zero.
    if (!writeFileAtomically(*output, std::as_bytes(std::span(text)), error))
        return inputError(*output, "cannot write: " + error, err);
    return 0;
}

}  // namespace orvane::tool
