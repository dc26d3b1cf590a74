// orvane-tool's sub-commands. Each command's file defines its ToolCommand: its name, usage
// text, the arguments it accepts and the function that runs it. runTool (commands/tool_commands.h)
// reads the arguments against those rules and answers --help, so a command's function starts
// from parsed arguments.
// A command prints one clear message naming the file and the place on bad input and returns
// the process exit code: 0 done, 1 bad input, 2 bad usage.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace orvane::tool {

using Args = std::span<const std::string_view>;

struct ParsedArgs;
struct ToolCommand;

// One option a command accepts. A one-letter name is written "-o VALUE" (always with a value);
// a longer one "--name VALUE" or "--name=VALUE", or "--name" alone when it takes no value (a flag).
struct OptionRule {
    std::string_view name;
    bool takesValue = true;
    // Not empty: the option must be given, and this is the usage error when it is not.
    std::string_view requiredMessage = {};
};

// What a command accepts: its options, and how many positional arguments.
struct ArgRules {
    std::span<const OptionRule> options;
    std::size_t minPositional = 0;
    std::size_t maxPositional = 0;
    // Builds a scene from a file: takes --no-limits anywhere before a "--" (runTool takes it
    // out of the arguments and switches the runaway-count limits off for the run).
    bool buildsScene = false;
};

using RunCommand = int (*)(const ToolCommand& command, const ParsedArgs& args, std::ostream& out, std::ostream& err);

// Each command file defines one, in this field order: {name, summary, usage, args, run}.
struct ToolCommand {
    std::string_view name;
    std::string_view summary;  // one line for the command list
    std::string_view usage;    // the whole --help text
    ArgRules args;
    RunCommand run;
    // When set, prints what --help shows after the usage (lint's list of checks).
    void (*moreHelp)(std::ostream& out) = nullptr;
};

}  // namespace orvane::tool
