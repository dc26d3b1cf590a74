// orvane-tool: the authoring and inspection command line (see tool_commands.cpp). The build
// links the demo's content into orvane-tool (ORVANE_TOOL_WITH_DEMO) but not into
// orvane-tool-stage0, which makes that content.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "orvane_tool/commands/tool_commands.h"
#include "orvane_tool/files/interrupts.h"
#ifdef ORVANE_TOOL_WITH_DEMO
#include "platform/embedded_resources.h"
#include "platform/resources.h"
#endif

namespace {

// Standard output is where decompile, info and list put their results: a write that failed
// there (a full disk, a closed pipe) is a failed command, not a success.
int checkStandardOutput(int code) {
    std::cout.flush();
    const bool streamFailed = !std::cout;
    // errno is kept from the failed write where nothing has touched it since (no reset here).
    const bool flushFailed = std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
    if (!streamFailed && !flushFailed) return code;
    std::cerr << "orvane-tool: cannot write standard output" << (errno != 0 ? ": " : "")
              << (errno != 0 ? std::strerror(errno) : "") << '\n';
    return code == 0 ? 1 : code;
}

}  // namespace

int main(int argc, char** argv) {
    orvane::tool::installInterruptHandlers();
#ifdef ORVANE_TOOL_WITH_DEMO
    orvane::platform::registerResources(orvane::EMBEDDED_RESOURCES);
#endif
    std::vector<std::string_view> args(argv + 1, argv + argc);
    int code = 1;
    try {
        code = orvane::tool::runTool(args, std::cout, std::cerr);
    } catch (const std::bad_alloc&) {
        // Unwinding has released what the command held, and its temporary files with it.
        std::fputs("orvane-tool: out of memory\n", stderr);
        return 1;
    } catch (const std::length_error&) {  // a container asked for more than it can address
        std::fputs("orvane-tool: out of memory (a size beyond what memory can hold)\n", stderr);
        return 1;
    }
    return checkStandardOutput(code);
}
