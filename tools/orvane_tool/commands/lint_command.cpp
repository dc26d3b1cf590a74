// orvane-tool lint: the warnings about scene text that compiles but likely shows something else.
#include <ostream>

#include "orvane_tool/cli/tool_args.h"
#include "orvane_tool/scene/scene_warnings.h"
#include "scene_text/scene_lint.h"

namespace orvane::tool {
namespace {

constexpr std::string_view LINT_USAGE = R"(usage: orvane-tool lint SCENE.txt [--werror]

Compiles the scene text and prints its warnings, one a line as
FILE:LINE:COLUMN: warning: message [check]. Exits with 0 (with --werror: 1 when there
is a warning), 1 on a compile error. A comment "# lint: allow CHECK [CHECK ...]" on the
warned line or the line above it silences those checks there (for values meant as written).
)";

constexpr OptionRule LINT_OPTIONS[] = {{"werror", false}};

int runLint(const ToolCommand& /*command*/, const ParsedArgs& parsed, std::ostream& /*out*/, std::ostream& err) {
    scenetext::CompileResult result;
    return compileAndWarn(parsed.positional[0], parsed.flag("werror"), result, err);
}

// After the usage in --help: each check's name and what it warns about.
void printLintChecks(std::ostream& out) {
    out << "\nchecks:\n";
    for (const scenetext::LintCheck& check : scenetext::lintChecks()) {
        out << "  " << check.name;
        for (std::size_t i = check.name.size(); i < 26; ++i) out << ' ';
        out << check.summary << '\n';
    }
}

}  // namespace

extern constinit const ToolCommand LINT_COMMAND = {
    "lint",     "warnings about scene text that compiles but likely shows something else",
    LINT_USAGE, {LINT_OPTIONS, 1, 1},
    runLint,    printLintChecks};

}  // namespace orvane::tool
