// Argument handling for the sub-commands (runTool reads each command's arguments against its
// ArgRules): positional arguments, one-letter options that take a value ("-o FILE"), long options
// that take a value ("--pack FILE" or "--pack=FILE"), flags ("--check"), "--help", and "--" to
// end the options.
#pragma once

#include <algorithm>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orvane_tool/cli/tool_command.h"

namespace orvane::tool {

struct ParsedArgs {
    std::vector<std::string> positional;
    std::map<char, std::string> options;                          // option letter -> its value
    std::map<std::string, std::string, std::less<>> longOptions;  // name without "--" -> its value
    std::vector<std::string> flags;                               // long options without a value ("--check"), by name
    bool help = false;

    bool flag(std::string_view name) const { return std::find(flags.begin(), flags.end(), name) != flags.end(); }

    const std::string* option(char letter) const {
        const auto it = options.find(letter);
        return it == options.end() ? nullptr : &it->second;
    }
    const std::string* option(std::string_view name) const {
        const auto it = longOptions.find(name);
        return it == longOptions.end() ? nullptr : &it->second;
    }
};

// Reads the arguments against `rules`: its options (a value option given twice, or without its
// value, is an error), its positional count range and its required options. On a usage error
// prints it with `command`'s usage and returns empty. "--help" or "-h" before a "--" stops the
// reading with `help` set.
std::optional<ParsedArgs> parseArgs(Args args, const ArgRules& rules, const ToolCommand& command, std::ostream& err);

// Prints "orvane-tool NAME: message" and the usage, and returns the usage exit code (2).
int usageError(const ToolCommand& command, const std::string& message, std::ostream& err);

// Prints "PATH: message" and returns the bad-input exit code (1).
int inputError(const std::string& path, const std::string& message, std::ostream& err);

}  // namespace orvane::tool
