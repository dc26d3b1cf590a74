// orvane-tool compile and lint: scene text to a binary scene script, with its warnings.
#include <array>
#include <ostream>
#include <string_view>

#include "orvane_tool/file_io.h"
#include "orvane_tool/scene_content.h"
#include "orvane_tool/tool_args.h"
#include "scene_text/scene_lint.h"
#include "scene_text/scene_text.h"

namespace orvane::tool {
namespace {

constexpr std::array<std::string_view, 1> WERROR_FLAG = {"werror"};

// Compiles and prints the error or the warnings. 0 when compiled (and, with werror, no
// warnings), else 1.
int compileAndWarn(const std::string& input, bool werror, scenetext::CompileResult& result, std::ostream& err) {
    result = compileSceneTextFile(input);
    if (!result.ok) {
        if (result.error.line == 0) return inputError(input, result.error.message, err);
        err << scenetext::formatTextError(result.error, input) << '\n';
        return 1;
    }
    const std::vector<scenetext::LintWarning> warnings = scenetext::lintScene(result);
    for (const scenetext::LintWarning& warning : warnings) {
        std::string line = scenetext::formatWarning(warning, input);
        if (werror) line.replace(line.find(": warning: "), 11, ": error: ");
        err << line << '\n';
    }
    if (werror && !warnings.empty()) {
        err << input << ": " << warnings.size() << " warning(s) treated as errors (--werror)\n";
        return 1;
    }
    return 0;
}

}  // namespace

int runCompile(Args args, std::ostream& out, std::ostream& err) {
    const ToolCommand& command = commandNamed("compile");
    const auto parsed = parseArgs(args, command, "o", 1, 1, err, {}, WERROR_FLAG);
    if (!parsed) return 2;
    if (parsed->help) {
        out << command.usage;
        return 0;
    }
    const std::string* output = parsed->option('o');
    if (output == nullptr) return usageError(command, "-o SCENE.bin is required", err);
    const std::string& input = parsed->positional[0];

    scenetext::CompileResult result;
    if (const int code = compileAndWarn(input, parsed->flag("werror"), result, err); code != 0) return code;
    std::string error;
    if (!writeFileAtomically(*output, scenetext::writeSceneScript(result.document), error))
        return inputError(*output, "cannot write: " + error, err);
    return 0;
}

int runLint(Args args, std::ostream& out, std::ostream& err) {
    const ToolCommand& command = commandNamed("lint");
    const auto parsed = parseArgs(args, command, "", 1, 1, err, {}, WERROR_FLAG);
    if (!parsed) return 2;
    if (parsed->help) {
        out << command.usage << "\nchecks:\n";
        for (const scenetext::LintCheck& check : scenetext::lintChecks()) {
            out << "  " << check.name;
            for (std::size_t i = check.name.size(); i < 26; ++i) out << ' ';
            out << check.summary << '\n';
        }
        return 0;
    }
    scenetext::CompileResult result;
    return compileAndWarn(parsed->positional[0], parsed->flag("werror"), result, err);
}

}  // namespace orvane::tool
