// Scene text from files on disk, and the one-line form of a compile error.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "scene_text/scene_text.h"

namespace orvane::scenetext {

std::string formatTextError(const TextError& error, std::string_view file) {
    const std::string& named = error.file.empty() ? std::string(file) : error.file;
    return named + ':' + std::to_string(error.line) + ':' + std::to_string(error.column) + ": " + error.message;
}

namespace {

bool readTextFile(const std::string& path, std::string& text, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::strerror(errno);
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = "read error";
        return false;
    }
    return true;
}

}  // namespace

std::optional<int> namedPosition(const CompileResult& compiled, NodeCategory category, std::string_view name) {
    int position = 0;
    for (const SceneNode& node : compiled.document.list(category)) {
        const auto it = compiled.sources.names.find(&node);
        if (it != compiled.sources.names.end() && it->second == name) return position;
        ++position;
    }
    return std::nullopt;
}

CompileResult compileSceneFile(const std::string& path) {
    std::string text, error;
    if (!readTextFile(path, text, error)) {
        CompileResult result;
        result.error = TextError{0, 0, "cannot read: " + error, path};
        return result;
    }
    return compileSceneSource(text, path, readTextFile);
}

}  // namespace orvane::scenetext
