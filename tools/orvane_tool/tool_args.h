// Argument handling shared by the sub-commands: positional arguments, one-letter options that
// take a value ("-o FILE"), "--help", and "--" to end the options.
#pragma once

#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvane_tool/tool_command.h"

namespace orvane::tool {

struct ParsedArgs {
    std::vector<std::string> positional;
    std::map<char, std::string> options;  // option letter -> its value
    bool help = false;

    const std::string* option(char letter) const {
        const auto it = options.find(letter);
        return it == options.end() ? nullptr : &it->second;
    }
};

// Reads the arguments against the command's accepted option letters (e.g. "o") and its
// positional count range. On a usage error prints it with the usage and returns empty.
std::optional<ParsedArgs> parseArgs(Args args, const ToolCommand& command, std::string_view optionLetters,
                                    std::size_t minPositional, std::size_t maxPositional, std::ostream& err);

const ToolCommand& commandNamed(std::string_view name);

// Prints "orvane-tool NAME: message" and the usage, and returns the usage exit code (2).
int usageError(const ToolCommand& command, const std::string& message, std::ostream& err);

// Prints "PATH: message" and returns the bad-input exit code (1).
int inputError(const std::string& path, const std::string& message, std::ostream& err);

}  // namespace orvane::tool
