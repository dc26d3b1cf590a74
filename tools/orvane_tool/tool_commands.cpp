// The sub-command table of orvane-tool and the top-level dispatch.
#include <array>
#include <ostream>

#include "orvane_tool/tool_command.h"

namespace orvane::tool {
namespace {

constexpr std::string_view TOOL_USAGE =
    "usage: orvane-tool COMMAND [ARGS...]\n"
    "       orvane-tool COMMAND --help\n"
    "\n"
    "The authoring and inspection command line of the Orvane demo engine.\n"
    "\n"
    "commands:\n";

const std::array<ToolCommand, 4> COMMANDS = {{
    {"compile", "scene text to a binary scene script",
     "usage: orvane-tool compile SCENE.txt -o SCENE.bin\n"
     "\n"
     "Compiles scene text into the binary scene script the demo plays. On an error prints\n"
     "FILE:LINE:COLUMN: message, exits with 1 and writes no output file.\n",
     runCompile},
    {"decompile", "a binary scene script to scene text",
     "usage: orvane-tool decompile SCENE.bin [-o SCENE.txt]\n"
     "\n"
     "Writes the script as scene text (to standard output without -o). Compiling the text\n"
     "gives back the same bytes. A truncated or malformed script is refused with the byte\n"
     "offset where it goes wrong.\n",
     runDecompile},
    {"info", "counts of what a binary scene script holds",
     "usage: orvane-tool info SCENE.bin\n"
     "\n"
     "Prints the records per node kind, the operations in first (anim) and second (build)\n"
     "lists, the keys, the length of the longest name, and the bytes the records take\n"
     "against the file size.\n",
     runInfo},
    {"eval", "an operation's parameters at a time",
     "usage: orvane-tool eval SCENE.bin NODE LIST INDEX TIME\n"
     "\n"
     "  NODE   texture:K, mesh:K, light:K, camera:K, particles:K (K counts from 0) or clock\n"
     "  LIST   anim or build\n"
     "  INDEX  the operation's position in that list, from 0\n"
     "  TIME   seconds\n"
     "\n"
     "Loads the script as the demo does, evaluates the operation's key-frames at TIME and\n"
     "prints its twelve parameters on one line, each in the shortest form that reads back\n"
     "to the same 32-bit float.\n",
     runEval},
}};

void printToolUsage(std::ostream& out) {
    out << TOOL_USAGE;
    for (const ToolCommand& command : COMMANDS) {
        out << "  " << command.name;
        for (std::size_t i = command.name.size(); i < 12; ++i) out << ' ';
        out << command.summary << '\n';
    }
}

}  // namespace

std::span<const ToolCommand> toolCommands() { return COMMANDS; }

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
        if (command.name == args[0]) return command.run(args.subspan(1), out, err);
    err << "orvane-tool: unknown command '" << args[0] << "'\n\n";
    printToolUsage(err);
    return 2;
}

}  // namespace orvane::tool
