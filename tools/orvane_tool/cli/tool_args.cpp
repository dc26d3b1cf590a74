/*
 * parseArgs walks the arguments once, sorting each one against the command's ArgRules with kindOf,
 * declares and longOptionOf, and fills ParsedArgs. After the loop it checks the positional count
 * and then the required options. Each error is printed through usageError, and parseArgs returns
 * empty. usageError returns exit code 2 and inputError returns 1.
 */
#include "orvane_tool/cli/tool_args.h"

#include <algorithm>
#include <ostream>
#include <utility>

namespace orvane::tool {

int usageError(const ToolCommand& command, const std::string& message, std::ostream& err) {
    err << "orvane-tool " << command.name << ": " << message << "\n\n" << command.usage;
    return 2;
}

int inputError(const std::string& path, const std::string& message, std::ostream& err) {
    err << path << ": " << message << '\n';
    return 1;
}

namespace {

// A declared option by how it is written: a one-letter option ("-o", always with a value), a
// long option with a value, or a flag.
enum class OptionKind { Letter, Long, Flag };

OptionKind kindOf(const OptionRule& option) {
    // A one-letter name is always a Letter, whatever its takesValue says.
    if (option.name.size() == 1) return OptionKind::Letter;
    return option.takesValue ? OptionKind::Long : OptionKind::Flag;
}

bool declares(const ArgRules& rules, OptionKind kind, std::string_view name) {
    return std::any_of(rules.options.begin(), rules.options.end(),
                       [&](const OptionRule& option) { return kindOf(option) == kind && option.name == name; });
}

// "--name" or "--name=value" when name is a long option of `rules`: the name, and the value if
// attached.
std::optional<std::pair<std::string_view, std::optional<std::string_view>>> longOptionOf(std::string_view arg,
                                                                                         const ArgRules& rules) {
    // At least one character must follow "--".
    if (arg.size() < 3 || arg.substr(0, 2) != "--") return std::nullopt;
    const std::string_view body = arg.substr(2);
    const std::size_t equals = body.find('=');
    // Without '=' the whole body is the name; "--pack=a=b" gives name "pack" and value "a=b".
    const std::string_view name = body.substr(0, equals);
    if (!declares(rules, OptionKind::Long, name)) return std::nullopt;
    if (equals == std::string_view::npos) return std::pair{name, std::optional<std::string_view>{}};
    return std::pair{name, std::optional<std::string_view>{body.substr(equals + 1)}};
}

bool given(const ParsedArgs& parsed, const OptionRule& option) {
    switch (kindOf(option)) {
    // Letter values are stored by their character in `options`, long values in `longOptions`, and
    // flags in `flags`.
    case OptionKind::Letter: return parsed.option(option.name[0]) != nullptr;
    case OptionKind::Long: return parsed.option(option.name) != nullptr;
    case OptionKind::Flag: return parsed.flag(option.name);
    }
    return false;
}

}  // namespace

std::optional<ParsedArgs> parseArgs(Args args, const ArgRules& rules, const ToolCommand& command, std::ostream& err) {
    ParsedArgs parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        // Help returns before the count and required checks; a "--help" after "--" is a positional
        // argument.
        if (!optionsEnded && (arg == "--help" || arg == "-h")) {
            parsed.help = true;
            return parsed;
        }
        const auto longOption = optionsEnded ? std::nullopt : longOptionOf(arg, rules);
        // A flag matches only the exact "--name", so "--check=1" ends up as an unknown option.
        const bool isFlag = !optionsEnded && arg.size() > 2 && arg.substr(0, 2) == "--" &&
                            declares(rules, OptionKind::Flag, arg.substr(2));
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (isFlag) {
            // A repeated flag is kept once and is not an error.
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
            // The next argument is taken as the value even if it starts with "-", as in "--to -1";
            // "--pack=" gives an empty value.
            parsed.longOptions.emplace(longOption->first, longOption->second ? *longOption->second : args[++i]);
        } else if (!optionsEnded && arg.size() == 2 && arg[0] == '-' && arg[1] != '-' &&
                   declares(rules, OptionKind::Letter, arg.substr(1))) {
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
    if (parsed.positional.size() < rules.minPositional || parsed.positional.size() > rules.maxPositional) {
        usageError(command, "wrong number of arguments", err);
        return std::nullopt;
    }
    for (const OptionRule& option : rules.options)
        if (!option.requiredMessage.empty() && !given(parsed, option)) {
            usageError(command, std::string(option.requiredMessage), err);
            return std::nullopt;
        }
    return parsed;
}

}  // namespace orvane::tool
