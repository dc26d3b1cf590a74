// Argument handling shared by the sub-commands: positional arguments, one-letter options that
// take a value ("-o FILE"), long options that take a value ("--pack FILE" or "--pack=FILE"),
// "--help", and "--" to end the options.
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

#include "orvane_tool/tool_command.h"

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

// Reads the arguments against the command's accepted option letters (e.g. "o"), its long
// option names (e.g. "pack", none by default), its flags (long options without a value, e.g.
// "check") and its positional count range. On a usage error
// prints it with the usage and returns empty.
std::optional<ParsedArgs> parseArgs(Args args, const ToolCommand& command, std::string_view optionLetters,
                                    std::size_t minPositional, std::size_t maxPositional, std::ostream& err,
                                    std::span<const std::string_view> longOptionNames = {},
                                    std::span<const std::string_view> flagNames = {});

const ToolCommand& commandNamed(std::string_view name);

// Prints "orvane-tool NAME: message" and the usage, and returns the usage exit code (2).
int usageError(const ToolCommand& command, const std::string& message, std::ostream& err);

// Prints "PATH: message" and returns the bad-input exit code (1).
int inputError(const std::string& path, const std::string& message, std::ostream& err);

}  // namespace orvane::tool
