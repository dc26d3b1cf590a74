// orvane-tool: the authoring and inspection command line (see tool_commands.cpp). The build
// links the demo's content into orvane-tool (ORVANE_TOOL_WITH_DEMO) but not into
// orvane-tool-stage0, which makes that content.
#include <iostream>
#include <string_view>
#include <vector>

#include "orvane_tool/tool_command.h"
#ifdef ORVANE_TOOL_WITH_DEMO
#include "platform/resources.h"
#include "shell/embedded_resources.h"
#endif

int main(int argc, char** argv) {
#ifdef ORVANE_TOOL_WITH_DEMO
    orvane::platform::registerResources(orvane::EMBEDDED_RESOURCES);
#endif
    std::vector<std::string_view> args(argv + 1, argv + argc);
    const int code = orvane::tool::runTool(args, std::cout, std::cerr);
    std::cout.flush();
    return code;
}
