// orvane-tool's sub-commands. Each takes its arguments (after the sub-command's name) and two
// streams, prints one clear message naming the file and the place on bad input, and returns
// the process exit code: 0 done, 1 bad input, 2 bad usage.
#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace orvane::tool {

using Args = std::span<const std::string_view>;

struct ToolCommand {
    std::string_view name;
    std::string_view summary;  // one line for the command list
    std::string_view usage;    // the whole --help text
    int (*run)(Args args, std::ostream& out, std::ostream& err);
};

std::span<const ToolCommand> toolCommands();

// Runs orvane-tool with its arguments (program name excluded).
int runTool(Args args, std::ostream& out, std::ostream& err);

int runCompile(Args args, std::ostream& out, std::ostream& err);
int runLint(Args args, std::ostream& out, std::ostream& err);
int runOps(Args args, std::ostream& out, std::ostream& err);
int runSheet(Args args, std::ostream& out, std::ostream& err);
int runDecompile(Args args, std::ostream& out, std::ostream& err);
int runInfo(Args args, std::ostream& out, std::ostream& err);
int runEval(Args args, std::ostream& out, std::ostream& err);
int runRender(Args args, std::ostream& out, std::ostream& err);
int runCapture(Args args, std::ostream& out, std::ostream& err);
int runPlay(Args args, std::ostream& out, std::ostream& err);
int runPack(Args args, std::ostream& out, std::ostream& err);
int runUnpack(Args args, std::ostream& out, std::ostream& err);
int runList(Args args, std::ostream& out, std::ostream& err);
int runTexture(Args args, std::ostream& out, std::ostream& err);
int runMesh(Args args, std::ostream& out, std::ostream& err);
int runSynth(Args args, std::ostream& out, std::ostream& err);

}  // namespace orvane::tool
