// Scene text compiled with its lint warnings printed: what compile and lint share.
#pragma once

#include <iosfwd>
#include <string>

#include "scene_text/scene_text.h"

namespace orvane::tool {

// Compiles the scene text file `input` and prints the error or the warnings (as errors with
// `werror`) to `err`. 0 when compiled (and, with werror, no warnings), else 1.
int compileAndWarn(const std::string& input, bool werror, scenetext::CompileResult& result, std::ostream& err);

}  // namespace orvane::tool
