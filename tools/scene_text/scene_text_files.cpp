// The one-line form of a compile error, and node names looked up in a compiled document.
#include "scene_text/scene_text.h"
#include "scene_text/value_format.h"

namespace orvane::scenetext {

std::string formatTextError(const TextError& error, std::string_view file) {
    const std::string_view named = error.file.empty() ? file : std::string_view(error.file);
    return printable(named) + ':' + std::to_string(error.line) + ':' + std::to_string(error.column) + ": " +
           printable(error.message);
}

std::optional<int> namedPosition(const CompileResult& compiled, NodeCategory category, std::string_view name) {
    int position = 0;
    for (const SceneNode& node : compiled.document.list(category)) {
        const auto it = compiled.sources.names.find(&node);
        if (it != compiled.sources.names.end() && it->second == name) return position;
        ++position;
    }
    return std::nullopt;
}

}  // namespace orvane::scenetext
