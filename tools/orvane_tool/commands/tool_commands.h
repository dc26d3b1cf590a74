// The command table of orvane-tool (each command defined in its own file of this folder) and
// the top-level dispatch.
#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

#include "orvane_tool/cli/tool_command.h"

namespace orvane::tool {

// Every command, in the order the command list shows them.
std::span<const ToolCommand> toolCommands();

// The command called `name`; throws std::logic_error when there is none (a caller's mistake).
const ToolCommand& commandNamed(std::string_view name);

// Runs orvane-tool with its arguments (program name excluded).
int runTool(Args args, std::ostream& out, std::ostream& err);

}  // namespace orvane::tool
