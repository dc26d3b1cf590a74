/*
 * Implements the argument parser and the two error reporters that the sub-commands share.
 * parseArgs walks the arguments once and sorts each one into help, a flag, a long option, a
 * one-letter option or a positional; it checks the positional count at the end. On a usage error
 * it prints through usageError and returns empty. usageError and inputError print a message and
 * return exit codes 2 and 1, which the commands return as they are. commandNamed finds a command's
 * table entry, whose usage text these errors print.
 */
#include "orvane_tool/tool_args.h"

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <utility>

namespace orvane::tool {

const ToolCommand& commandNamed(std::string_view name) {
    for (const ToolCommand& command : toolCommands())
        if (command.name == name) return command;
    // A name that is not in the table is a programming error, not bad input, so this throws
    // instead of returning an exit code.
    throw std::logic_error("no tool command named " + std::string(name));
}

int usageError(const ToolCommand& command, const std::string& message, std::ostream& err) {
    err << "orvane-tool " << command.name << ": " << message << "\n\n" << command.usage;
    return 2;
}

int inputError(const std::string& path, const std::string& message, std::ostream& err) {
    err << path << ": " << message << '\n';
    return 1;
}

namespace {

// "--name" or "--name=value" when name is one of `names`: the name, and the value if attached.
std::optional<std::pair<std::string_view, std::optional<std::string_view>>> longOptionOf(
    std::string_view arg, std::span<const std::string_view> names) {
    // A bare "--" (size 2) never matches, so it can still end the options; "--pack=a.pak" gives
    // ("pack", "a.pak"), "--pack" gives ("pack", none) and "--pack=" gives an empty value.
    if (arg.size() < 3 || arg.substr(0, 2) != "--") return std::nullopt;
    const std::string_view body = arg.substr(2);
    const std::size_t equals = body.find('=');
    const std::string_view name = body.substr(0, equals);
    if (std::find(names.begin(), names.end(), name) == names.end()) return std::nullopt;
    if (equals == std::string_view::npos) return std::pair{name, std::optional<std::string_view>{}};
    return std::pair{name, std::optional<std::string_view>{body.substr(equals + 1)}};
}

}  // namespace

std::optional<ParsedArgs> parseArgs(Args args, const ToolCommand& command, std::string_view optionLetters,
                                    std::size_t minPositional, std::size_t maxPositional, std::ostream& err,
                                    std::span<const std::string_view> longOptionNames,
                                    std::span<const std::string_view> flagNames) {
    ParsedArgs parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Help stops the scan at once, so later arguments and the positional count are never
        // checked.
        if (!optionsEnded && (arg == "--help" || arg == "-h")) {
            parsed.help = true;
            return parsed;
        }
        const auto longOption = optionsEnded ? std::nullopt : longOptionOf(arg, longOptionNames);
        // A flag must match the whole text after "--", so "--check=1" is not a flag; flags are
        // tested before long options, so a name in both lists acts as a flag.
        const bool isFlag = !optionsEnded && arg.size() > 2 && arg.substr(0, 2) == "--" &&
                            std::find(flagNames.begin(), flagNames.end(), arg.substr(2)) != flagNames.end();
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (isFlag) {
            // A repeated flag is recorded once, while a repeated option is an error.
            if (!parsed.flag(arg.substr(2))) parsed.flags.emplace_back(arg.substr(2));
        } else if (longOption) {
            const std::string flag = "--" + std::string(longOption->first);
            if (!longOption->second && i + 1 >= args.size()) {
                usageError(command, flag + " needs a value", err);
                return std::nullopt;
            }
            if (parsed.longOptions.count(longOption->first) != 0) {
                usageError(command, flag + " given twice", err);
                return std::nullopt;
            }
            // A value taken from the next argument is used as it stands, even when it starts with
            // a dash.
            parsed.longOptions.emplace(longOption->first, longOption->second ? *longOption->second : args[++i]);
        } else if (!optionsEnded && arg.size() == 2 && arg[0] == '-' && arg[1] != '-' &&
                   optionLetters.find(arg[1]) != std::string_view::npos) {
            if (i + 1 >= args.size()) {
                usageError(command, std::string(arg) + " needs a value", err);
                return std::nullopt;
            }
            if (parsed.options.count(arg[1]) != 0) {
                usageError(command, std::string(arg) + " given twice", err);
                return std::nullopt;
            }
            parsed.options[arg[1]] = std::string(args[++i]);
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-' && !(arg[1] >= '0' && arg[1] <= '9') &&
                   arg[1] != '.') {
            usageError(command, "unknown option " + std::string(arg), err);
            return std::nullopt;
        } else {
            // This branch is reached by plain words, by anything after "--", by a lone "-", and by
            // numbers such as "-1" or "-.5".
            parsed.positional.emplace_back(arg);
        }
    }
    if (parsed.positional.size() < minPositional || parsed.positional.size() > maxPositional) {
        usageError(command, "wrong number of arguments", err);
        return std::nullopt;
    }
    return parsed;
}

}  // namespace orvane::tool
