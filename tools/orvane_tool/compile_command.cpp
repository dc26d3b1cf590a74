// orvane-tool compile: scene text to a binary scene script.
#include <fstream>
#include <ostream>
#include <sstream>

#include "orvane_tool/file_io.h"
#include "orvane_tool/tool_args.h"
#include "scene_text/scene_text.h"

namespace orvane::tool {

int runCompile(Args args, std::ostream& out, std::ostream& err) {
    const ToolCommand& command = commandNamed("compile");
    const auto parsed = parseArgs(args, command, "o", 1, 1, err);
    if (!parsed) return 2;
    if (parsed->help) {
        out << command.usage;
        return 0;
    }
    const std::string* output = parsed->option('o');
    if (output == nullptr) return usageError(command, "-o SCENE.bin is required", err);
    const std::string& input = parsed->positional[0];

    std::string error;
    const auto bytes = readFileBytes(input, error, SCENE_INPUT_MAX);
    if (!bytes) return inputError(input, error, err);
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    const scenetext::CompileResult result = scenetext::compileSceneText(text);
    if (!result.ok) {
        err << input << ':' << result.error.line << ':' << result.error.column << ": " << result.error.message << '\n';
        return 1;
    }
    if (!writeFileAtomically(*output, scenetext::writeSceneScript(result.document), error))
        return inputError(*output, "cannot write: " + error, err);
    return 0;
}

}  // namespace orvane::tool
