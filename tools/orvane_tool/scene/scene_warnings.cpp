/*
 * Compiles one scene text file and writes either its compile error or each of its lint warnings to
 * `err`; with `werror` the warnings are shown as errors and make the call fail.
 */
#include "orvane_tool/scene/scene_warnings.h"

#include <ostream>
#include <vector>

#include "orvane_tool/cli/tool_args.h"
#include "orvane_tool/scene/scene_content.h"
#include "scene_text/scene_lint.h"

namespace orvane::tool {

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
        // The 11 is the length of ": warning: ", so only that tag is swapped for ": error: " and
        // the rest of the line is kept.
        if (werror) line.replace(line.find(": warning: "), 11, ": error: ");
        err << line << '\n';
    }
    if (werror && !warnings.empty()) {
        err << input << ": " << warnings.size() << " warning(s) treated as errors (--werror)\n";
        return 1;
    }
    return 0;
}

}  // namespace orvane::tool
