// Fuzz target: the scene script loader on any bytes.
//
// Loading must never read outside the span (the sanitizers watch), and every script that
// reads completely, has no 512-byte name field, must survive decompile and compile unchanged.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "scene/scene_loader.h"
#include "scene_text/scene_text.h"
#include "shell/node_factory.h"

using namespace orvane;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = std::as_bytes(std::span(data, size));
    {
        NodeRegistry registry;
        ClockNode clock;
        const ScriptScan scan = loadScene(bytes, registry, clock, makeSceneNode);
        if (scan.stopOffset > size) std::abort();
        for (int c = 0; c < NODE_CATEGORY_COUNT; ++c)
            for (SceneNode& node : registry.list(static_cast<NodeCategory>(c)))
                for (Operation& op : node.animOps) op.evaluate(node.startTime);
    }

    const scenetext::DocumentRead read = scenetext::readSceneDocument(bytes);
    if (!read.scan.complete || read.scan.firstLongName != ScriptReader::NO_OFFSET) return 0;
    const scenetext::CompileResult again = scenetext::compileSceneText(scenetext::decompileScene(read.document));
    if (!again.ok) std::abort();
    const std::vector<std::byte> written = scenetext::writeSceneScript(again.document);
    if (written.size() != read.scan.stopOffset || !std::equal(written.begin(), written.end(), bytes.begin()))
        std::abort();
    return 0;
}
