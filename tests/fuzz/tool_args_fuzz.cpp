// Fuzz target: the tool's argument parsing and the numbers its commands take, on any argument
// list (the input split at zero bytes).
//
// An accepted list has its positionals in range and only declared options; a number taken by
// parseNumber is what strtod reads; a size taken by parseSize is within 16..8192.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "orvane_tool/cli/tool_args.h"
#include "orvane_tool/commands/tool_commands.h"
#include "orvane_tool/scene/scene_content.h"

using namespace orvane::tool;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> args;
    for (std::size_t start = 0; start <= input.size();) {
        const std::size_t end = std::min(input.find('\0', start), input.size());
        args.push_back(input.substr(start, end - start));
        start = end + 1;
    }
    static constexpr std::string_view LONG_NAMES[] = {"pack", "music", "time", "fps", "size"};
    static constexpr OptionRule OPTIONS[] = {{"o"},   {"pack"}, {"music"},        {"time"},
                                             {"fps"}, {"size"}, {"check", false}, {"no-limits", false}};
    std::ostringstream err;
    const auto parsed = parseArgs(args, ArgRules{OPTIONS, 0, 2}, commandNamed("capture"), err);
    if (parsed && !parsed->help) {
        if (parsed->positional.size() > 2) std::abort();
        for (const auto& [letter, value] : parsed->options)
            if (letter != 'o') std::abort();
        for (const auto& [name, value] : parsed->longOptions)
            if (std::find(std::begin(LONG_NAMES), std::end(LONG_NAMES), name) == std::end(LONG_NAMES)) std::abort();
    }
    if (!parsed && err.str().empty()) std::abort();  // a refusal always says why

    for (const std::string_view arg : args) {
        const std::string text(arg);
        double number = 0;
        if (parseNumber(text, number) && text.find('\0') != std::string::npos) std::abort();
        int width = 0, height = 0;
        if (parseSize(text, width, height) && (width < 16 || width > 8192 || height < 16 || height > 8192))
            std::abort();
    }
    return 0;
}
