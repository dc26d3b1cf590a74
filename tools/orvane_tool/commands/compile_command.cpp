// orvane-tool compile: scene text to a binary scene script, with its warnings.
#include <ostream>

#include "orvane_tool/cli/tool_args.h"
#include "orvane_tool/files/file_io.h"
#include "orvane_tool/scene/scene_warnings.h"
#include "scene_text/scene_text.h"

namespace orvane::tool {
namespace {

// Registers the compile command. runCompile takes the one scene-text path and the required -o
// target, and passes the compile to compileAndWarn. That call prints errors and warnings, and
// --werror decides whether warnings fail. Only when it returns 0 is the compiled document
// serialized with writeSceneScript and written atomically. Any nonzero code returns before a file
// is touched, so a failed compile writes nothing.
constexpr std::string_view COMPILE_USAGE = R"(usage: orvane-tool compile SCENE.txt -o SCENE.bin [--werror]

Compiles scene text (and the files it includes) into the binary scene script the demo
plays. On an error prints FILE:LINE:COLUMN: message, exits with 1 and writes no output
file. Prints the lint warnings (orvane-tool lint --help lists them) one a line as
FILE:LINE:COLUMN: warning: message [check] and still writes the script; with --werror
they are errors and nothing is written.
)";

// -o takes a value, and its absence is refused with the message given here; --werror is a bare
// flag with no value.
constexpr OptionRule COMPILE_OPTIONS[] = {{"o", true, "-o SCENE.bin is required"}, {"werror", false}};

int runCompile(const ToolCommand& /*command*/, const ParsedArgs& parsed, std::ostream& /*out*/, std::ostream& err) {
    const std::string& output = *parsed.option('o');  // a required option: given
    const std::string& input = parsed.positional[0];

    scenetext::CompileResult result;
    // A nonzero code returns at once, before writeSceneScript runs. This is how compile errors,
    // and warnings under --werror, keep the output file from being written.
    if (const int code = compileAndWarn(input, parsed.flag("werror"), result, err); code != 0) return code;
    std::string error;
    if (!writeFileAtomically(output, scenetext::writeSceneScript(result.document), error))
        return inputError(output, "cannot write: " + error, err);
    return 0;
}

}  // namespace

// The counts 1, 1 match the single positional that runCompile reads as positional[0].
extern constinit const ToolCommand COMPILE_COMMAND = {
    "compile", "scene text to a binary scene script", COMPILE_USAGE, {COMPILE_OPTIONS, 1, 1}, runCompile};

}  // namespace orvane::tool
