/*
 * Watches the scene, the pack and the scene's included files by modification time and size. load
 * stamps the scene and pack before they are read, loads and compiles them, and then stamps every
 * file the compiled scene included; changed compares the current stamps with those. Content is
 * written only when the whole load succeeds.
 */
#include "orvane_tool/player/player_source.h"

#include <sys/stat.h>

#include "orvane_tool/scene/scene_limits.h"

namespace orvane::tool {

FileStamp stampOf(const std::string& path) {
    struct stat st {};
    // A file that stat cannot read gives a default FileStamp; otherwise the time is in
    // nanoseconds, e.g. 2 s and 5 ns become 2000000005.
    if (stat(path.c_str(), &st) != 0) return {};
    return {static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
            static_cast<std::int64_t>(st.st_size)};
}

bool PlayerSource::changed() const {
    // The pack is compared only when one was given.
    if (stampOf(scene) != sceneStamp || (!pack.empty() && stampOf(pack) != packStamp)) return true;
    for (const auto& [path, stamp] : included)
        if (stampOf(path) != stamp) return true;
    return false;
}

bool PlayerSource::load(LoadedContent& content, std::string& error) {
    sceneStamp = stampOf(scene);
    if (!pack.empty()) packStamp = stampOf(pack);
    std::string errorPath;
    LoadedContent loaded;
    if (!loadSceneFiles(scene, pack, std::string(), loaded, errorPath, error)) {
        error = errorPath + ": " + error;
        return false;
    }
    // Known only once compiled; a change between reading and this stamp waits for the next one.
    included.clear();
    // The list is rebuilt on each load, so an include the scene dropped is no longer watched.
    for (const std::string& path : loaded.included) included.emplace_back(path, stampOf(path));
    // Runaway counts are refused as render refuses them; the previous scene keeps playing.
    if (sceneLimitsEnabled()) {
        const scenetext::DocumentRead read = scenetext::readSceneDocument(loaded.script);
        if (const auto breach = findLimitBreach(read.document)) {
            std::string text, ignored;
            // The source text is read only for a ".txt" scene, so a binary script's breach is
            // described with empty text; the read's error is ignored.
            if (isSceneText(scene)) readSceneTextFile(scene, text, ignored);
            error = describeBreach(scene, text, *breach);
            return false;
        }
    }
    content = std::move(loaded);
    return true;
}

}  // namespace orvane::tool
