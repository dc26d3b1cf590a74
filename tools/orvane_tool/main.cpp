// orvane-tool: the authoring and inspection command line (see tool_commands.cpp).
#include <iostream>
#include <string_view>
#include <vector>

#include "orvane_tool/tool_command.h"

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    const int code = orvane::tool::runTool(args, std::cout, std::cerr);
    std::cout.flush();
    return code;
}
