// orvane-tool eval: one operation's parameters after evaluation at a time, as the demo would
// compute them (the script is loaded as the demo loads it, clock records merged).
#include <charconv>
#include <ostream>

#include "orvane_tool/cli/tool_args.h"
#include "orvane_tool/scene/script_file.h"
#include "scene/scene_loader.h"
#include "scene_text/scene_text.h"
#include "scene_text/value_format.h"
#include "shell/node_factory.h"

namespace orvane::tool {
namespace {

// Registers the eval command. runEval checks all four text arguments before reading any file: the
// node reference through parseNodeRef, the list name, the operation index and the time through
// parseWord. It then loads the script into a NodeRegistry and a ClockNode with loadScene and
// makeSceneNode, and picks the node and the operation. Finally it evaluates that operation at the
// time and prints its OP_PARAM_COUNT parameters with formatFloat. A missing node or operation is
// reported together with the count the scene actually holds.
constexpr std::string_view EVAL_USAGE = R"(usage: orvane-tool eval SCENE.bin NODE LIST INDEX TIME

  NODE   texture:K, mesh:K, light:K, camera:K, particles:K (K counts from 0) or clock
  LIST   anim or build
  INDEX  the operation's position in that list, from 0
  TIME   seconds

Loads the script as the demo does, evaluates the operation's key-frames at TIME and
prints its twelve parameters on one line, each in the shortest form that reads back
to the same 32-bit float.
)";

// "texture:K", "mesh:K", "light:K", "camera:K", "particles:K" or "clock".
bool parseNodeRef(std::string_view text, NodeCategory& category, int& index) {
    // clock names the single ClockNode, so it takes no :K and its index is always 0.
    if (text == "clock") {
        category = NodeCategory::Clock;
        index = 0;
        return true;
    }
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view keyword = text.substr(0, colon), number = text.substr(colon + 1);
    // Tries every category whose keyword from categoryKeyword matches. Clock is skipped, so
    // "clock:0" is refused, and an unknown keyword falls through to false.
    for (int c = 0; c < NODE_CATEGORY_COUNT; ++c) {
        const auto candidate = static_cast<NodeCategory>(c);
        if (candidate == NodeCategory::Clock || scenetext::categoryKeyword(candidate) != keyword) continue;
        const auto result = std::from_chars(number.data(), number.data() + number.size(), index);
        // The whole number part must parse: "mesh:" (empty), "mesh:2x" (trailing text) and
        // "mesh:-1" (negative) are refused. For "mesh:2x", index may already hold 2, but category
        // is set only on success.
        if (number.empty() || result.ec != std::errc() || result.ptr != number.data() + number.size() || index < 0)
            return false;
        category = candidate;
        return true;
    }
    return false;
}

int runEval(const ToolCommand& command, const ParsedArgs& parsed, std::ostream& out, std::ostream& err) {
    const std::vector<std::string>& a = parsed.positional;
    NodeCategory category{};
    int nodeIndex = 0;
    if (!parseNodeRef(a[1], category, nodeIndex))
        return usageError(command,
                          "NODE '" + a[1] + "' is not texture:K, mesh:K, light:K, camera:K, particles:K or clock", err);
    if (a[2] != "anim" && a[2] != "build") return usageError(command, "LIST must be anim or build", err);
    // Same full-string check as NODE: "3" gives 3, while "3 ", "x" and "-1" are refused.
    int opIndex = -1;
    const auto indexResult = std::from_chars(a[3].data(), a[3].data() + a[3].size(), opIndex);
    if (indexResult.ec != std::errc() || indexResult.ptr != a[3].data() + a[3].size() || opIndex < 0)
        return usageError(command, "INDEX '" + a[3] + "' is not a position (0, 1, ...)", err);
    // parseWord gives a 32-bit word, which bit_cast turns into the float time at evaluation.
    const auto timeBits = scenetext::parseWord(a[4]);
    if (!timeBits) return usageError(command, "TIME '" + a[4] + "' is not a number of seconds", err);

    const auto file = readScriptFile(a[0], Strictness::AllowTrailing, err);
    if (!file) return 1;
    NodeRegistry registry;
    ClockNode clock;
    loadScene(file->bytes, registry, clock, makeSceneNode);

    // A null from get, meaning no node at that index, becomes the error below, which names how
    // many records of the category exist.
    SceneNode* node = category == NodeCategory::Clock ? &clock : registry.list(category).get(nodeIndex);
    if (node == nullptr)
        return inputError(a[0],
                          "there is no " + a[1] + " (the scene has " + std::to_string(registry.list(category).count()) +
                              " " + std::string(scenetext::categoryKeyword(category)) + " records)",
                          err);
    // The LIST text was already checked to be anim or build, so any other value means build.
    PtrList<Operation>& ops = a[2] == "anim" ? node->animOps : node->buildOps;
    Operation* op = ops.get(opIndex);
    if (op == nullptr)
        return inputError(a[0],
                          a[1] + " has no " + a[2] + " operation " + a[3] + " (its " + a[2] + " list holds " +
                              std::to_string(ops.count()) + ")",
                          err);
    // Only this one operation is evaluated, at the float whose bits parseWord produced; its
    // parameters are then read through param.
    op->evaluate(std::bit_cast<float>(*timeBits));
    for (int i = 0; i < OP_PARAM_COUNT; ++i) out << (i ? " " : "") << scenetext::formatFloat(op->param(i));
    out << '\n';
    return 0;
}

}  // namespace

// No options, and exactly five positionals, read as a[0] through a[4].
extern constinit const ToolCommand EVAL_COMMAND = {
    "eval", "an operation's parameters at a time", EVAL_USAGE, {{}, 5, 5}, runEval};

}  // namespace orvane::tool
