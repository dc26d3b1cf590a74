// Fuzz target: the scene text compiler on any text.
//
// Compiling and linting must never crash; whatever compiles must write, read back completely,
// and decompile to text that compiles to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "scene_text/scene_lint.h"
#include "scene_text/scene_text.h"

using namespace orvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const scenetext::CompileResult result = scenetext::compileSceneText(text);
    if (!result.ok) {
        if (result.error.line < 1 || result.error.column < 1 || result.error.message.empty()) std::abort();
        return 0;
    }
    for (const scenetext::LintWarning& warning : scenetext::lintScene(result))
        if (warning.place.message.empty() || warning.check.empty()) std::abort();
    const std::vector<std::byte> bytes = scenetext::writeSceneScript(result.document);
    const scenetext::DocumentRead read = scenetext::readSceneDocument(bytes);
    if (!read.scan.complete || read.scan.stopOffset != bytes.size()) std::abort();
    const scenetext::CompileResult again = scenetext::compileSceneText(scenetext::decompileScene(read.document));
    if (!again.ok || scenetext::writeSceneScript(again.document) != bytes) std::abort();
    return 0;
}
