// Fuzz target: the scene text compiler on any set of small files.
//
// The input is up to four files separated by zero bytes (a zero byte is no use inside scene
// text): main.txt, a.txt, b.txt and sub/c.txt, so includes, names across files, `let` and the
// tempo meet each other and the include limits (small here, so a bomb ends fast). Compiling and
// linting must never crash; an error names one of the files and a place in it; whatever compiles
// must write, read back completely, and decompile to text that compiles to the same bytes.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "scene_text/scene_lint.h"
#include "scene_text/scene_text.h"

using namespace orvane;

namespace {

constexpr std::array<const char*, 4> FILE_NAMES = {"main.txt", "a.txt", "b.txt", "sub/c.txt"};

std::map<std::string, std::string> splitFiles(std::string_view input) {
    std::map<std::string, std::string> files;
    for (const char* name : FILE_NAMES) {
        const std::size_t end = name == FILE_NAMES.back() ? input.size() : std::min(input.find('\0'), input.size());
        files[name] = std::string(input.substr(0, end));
        input.remove_prefix(std::min(end + 1, input.size()));
    }
    return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto files = splitFiles(std::string_view(reinterpret_cast<const char*>(data), size));
    const scenetext::SourceReader read = [&files](const std::string& path, std::string& text, std::string& error) {
        const auto it = files.find(path);
        if (it == files.end()) {
            error = "No such file or directory";
            return false;
        }
        text = it->second;
        return true;
    };
    const scenetext::IncludeLimits limits{8, 64, 1 << 20};
    const scenetext::CompileResult result = scenetext::compileSceneSource(files.at("main.txt"), "main.txt", read, limits);
    if (!result.ok) {
        const scenetext::TextError& e = result.error;
        if (e.line < 1 || e.column < 1 || e.message.empty() || !files.contains(e.file)) std::abort();
        return 0;
    }
    for (const scenetext::LintWarning& warning : scenetext::lintScene(result))
        if (warning.place.message.empty() || warning.check.empty()) std::abort();
    const std::vector<std::byte> bytes = scenetext::writeSceneScript(result.document);
    const scenetext::DocumentRead back = scenetext::readSceneDocument(bytes);
    if (!back.scan.complete || back.scan.stopOffset != bytes.size()) std::abort();
    const scenetext::CompileResult again = scenetext::compileSceneText(scenetext::decompileScene(back.document));
    if (!again.ok || scenetext::writeSceneScript(again.document) != bytes) std::abort();
    return 0;
}
