// The sub-command table of orvane-tool and the top-level dispatch.
#include "orvane_tool/commands/tool_commands.h"

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "orvane_tool/cli/tool_args.h"
#include "orvane_tool/cli/tool_command.h"
#include "orvane_tool/files/input_files.h"
#include "orvane_tool/scene/scene_limits.h"

namespace orvane::tool {
namespace {

constexpr std::string_view TOOL_USAGE =
    "usage: orvane-tool COMMAND [ARGS...]\n"
    "       orvane-tool COMMAND --help\n"
    "\n"
    "The authoring and inspection command line of the Orvane demo engine.\n"
    "\n"
    "texture, mesh, render, sheet, sync, capture and play refuse a scene that asks for runaway counts\n"
    "(dots, copies, glow and ring-blur copies, grid and sphere segments, particles) with the\n"
    "line and the limit; --no-limits among their arguments builds it anyway.\n"
    "\n"
    "commands:\n";

}  // namespace

// Each command's ToolCommand, defined in its own file (COMPILE_COMMAND in compile_command.cpp,
// ...). A new command is its file, its declaration here and its line in COMMANDS.
extern const ToolCommand COMPILE_COMMAND, LINT_COMMAND, OPS_COMMAND, DECOMPILE_COMMAND, INFO_COMMAND, EVAL_COMMAND,
    PACK_COMMAND, UNPACK_COMMAND, LIST_COMMAND, TEXTURE_COMMAND, MESH_COMMAND, RENDER_COMMAND, SHEET_COMMAND,
    SYNC_COMMAND, CAPTURE_COMMAND, PLAY_COMMAND, IMPORT_COMMAND, SYNTH_COMMAND;

namespace {

// In the order the command list shows them. The definitions are constant-initialised, so this
// copy (made when the program starts) sees them whole.
const ToolCommand COMMANDS[] = {
    COMPILE_COMMAND, LINT_COMMAND,   OPS_COMMAND,     DECOMPILE_COMMAND, INFO_COMMAND,   EVAL_COMMAND,
    PACK_COMMAND,    UNPACK_COMMAND, LIST_COMMAND,    TEXTURE_COMMAND,   MESH_COMMAND,   RENDER_COMMAND,
    SHEET_COMMAND,   SYNC_COMMAND,   CAPTURE_COMMAND, PLAY_COMMAND,      IMPORT_COMMAND, SYNTH_COMMAND,
};

void printToolUsage(std::ostream& out) {
    out << TOOL_USAGE;
    for (const ToolCommand& command : COMMANDS) {
        out << "  " << command.name;
        for (std::size_t i = command.name.size(); i < 12; ++i) out << ' ';
        out << command.summary << '\n';
    }
}

// Reads the arguments against the command's rules, answers --help, and runs the command.
int runCommand(const ToolCommand& command, Args args, std::ostream& out, std::ostream& err) {
    // --no-limits, for the commands that build a scene, anywhere before a "--".
    std::vector<std::string_view> rest(args.begin(), args.end());
    const auto end = std::find(rest.begin(), rest.end(), "--");
    const auto noLimits = std::find(rest.begin(), end, "--no-limits");
    const bool limitsOff = command.args.buildsScene && noLimits != end;
    setSceneLimitsEnabled(!limitsOff);
    if (limitsOff) rest.erase(noLimits);
    const auto parsed = parseArgs(rest, command.args, command, err);
    if (!parsed) return 2;
    if (parsed->help) {
        out << command.usage;
        if (command.moreHelp != nullptr) command.moreHelp(out);
        return 0;
    }
    const InputFilesScope inputs;  // the files this run reads, which its outputs may not replace
    return command.run(command, *parsed, out, err);
}

}  // namespace

std::span<const ToolCommand> toolCommands() { return COMMANDS; }

const ToolCommand& commandNamed(std::string_view name) {
    for (const ToolCommand& command : COMMANDS)
        if (command.name == name) return command;
    throw std::logic_error("no tool command named " + std::string(name));
}

int runTool(Args args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        printToolUsage(err);
        return 2;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        printToolUsage(out);
        return 0;
    }
    for (const ToolCommand& command : COMMANDS)
        if (command.name == args[0]) return runCommand(command, args.subspan(1), out, err);
    err << "orvane-tool: unknown command '" << args[0] << "'\n\n";
    printToolUsage(err);
    return 2;
}

}  // namespace orvane::tool
