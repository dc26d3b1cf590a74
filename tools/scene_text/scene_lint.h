// Warnings about scene text that compiles but most likely does not show what its author
// meant: each names the place and says what the engine will do instead. The same checks back
// `orvane-tool lint` and the warnings `compile` prints.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "scene_text/scene_text.h"

namespace orvane::scenetext {

struct LintWarning {
    TextError place;    // file, line, column and the message
    std::string check;  // a short name for the check, e.g. "key-order"
};

// The warnings for a compiled document, in file order (the order the files were read) then
// line and column.
std::vector<LintWarning> lintScene(const CompileResult& compiled);

// "FILE:LINE:COLUMN: warning: message [check]"
std::string formatWarning(const LintWarning& warning, std::string_view file);

// The checks by name, with a line each, for --help and docs/scene-text.md.
struct LintCheck {
    std::string_view name;
    std::string_view summary;
};
std::vector<LintCheck> lintChecks();

}  // namespace orvane::scenetext
