// orvane-tool compile: scene text to a binary scene script, with its warnings.
#include <ostream>

#include "orvane_tool/file_io.h"
#include "orvane_tool/scene_warnings.h"
#include "orvane_tool/tool_args.h"
#include "scene_text/scene_text.h"

namespace orvane::tool {
namespace {

int runCompile(const ToolCommand& /*command*/, const ParsedArgs& parsed, std::ostream& /*out*/, std::ostream& err) {
    // runCompile dereferences the -o value unchecked, so it depends on argument parsing having
    // refused a command line without it.
    const std::string& output = *parsed.option('o');  // a required option: given
    const std::string& input = parsed.positional[0];

    scenetext::CompileResult result;
    // compileAndWarn's nonzero code becomes the exit status before anything is written. An error,
    // or a warning under --werror, therefore leaves any existing output file as it was.
    if (const int code = compileAndWarn(input, parsed.flag("werror"), result, err); code != 0) return code;
    std::string error;
    // The script is serialized whole in memory from result.document, then written in one
    // all-or-nothing step.
    if (!writeFileAtomically(output, scenetext::writeSceneScript(result.document), error))
        return inputError(output, "cannot write: " + error, err);
    return 0;
}

constexpr OptionSpec COMPILE_OPTIONS[] = {{"o", true, "-o SCENE.bin is required"}, {"werror", false}};

}  // namespace

// runCompile reads positional[0], so these bounds must keep at least one positional argument.
extern constinit const ToolCommand COMPILE_COMMAND = {
    .name = "compile",
    .summary = "scene text to a binary scene script",
    .usage =
        "usage: orvane-tool compile SCENE.txt -o SCENE.bin [--werror]\n"
        "\n"
        "Compiles scene text (and the files it includes) into the binary scene script the demo\n"
        "plays. On an error prints FILE:LINE:COLUMN: message, exits with 1 and writes no output\n"
        "file. Prints the lint warnings (orvane-tool lint --help lists them) one a line as\n"
        "FILE:LINE:COLUMN: warning: message [check] and still writes the script; with --werror\n"
        "they are errors and nothing is written.\n",
    .args = {COMPILE_OPTIONS, 1, 1},
    .run = runCompile,
};

}  // namespace orvane::tool
