#include "orvane_tool/tool_args.h"

#include <ostream>
#include <stdexcept>

namespace orvane::tool {

const ToolCommand& commandNamed(std::string_view name) {
    for (const ToolCommand& command : toolCommands())
        if (command.name == name) return command;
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

std::optional<ParsedArgs> parseArgs(Args args, const ToolCommand& command, std::string_view optionLetters,
                                    std::size_t minPositional, std::size_t maxPositional, std::ostream& err) {
    ParsedArgs parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (!optionsEnded && (arg == "--help" || arg == "-h")) {
            parsed.help = true;
            return parsed;
        }
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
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
