// The files the player plays from and watches: the scene (text or binary), the files scene text
// includes, and the asset pack.
// A change is a different modification time (nanoseconds) or size, or a file appearing or
// disappearing; the music is read once and not watched.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "orvane_tool/scene/scene_content.h"

namespace orvane::tool {

struct FileStamp {
    std::int64_t modified = -1;  // nanoseconds since the epoch; -1 when the file cannot be read
    std::int64_t size = -1;      // bytes
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const std::string& path);

class PlayerSource {
public:
    PlayerSource(std::string scenePath, std::string packPath)
        : scene(std::move(scenePath)), pack(std::move(packPath)) {}

    // Whether the scene, a file it included or the pack changed since the last load.
    bool changed() const;
    // Reads (and compiles scene text) as loadSceneFiles does, without the music; false with
    // "PATH: message" in `error` ("FILE:LINE:COLUMN: message" for a text error). The stamps are
    // taken before reading, so a file changing while it is read is loaded again on the next check,
    // and a failed load is not retried until a file changes again.
    bool load(LoadedContent& content, std::string& error);

    const std::string& scenePath() const { return scene; }

private:
    std::string scene, pack;
    FileStamp sceneStamp, packStamp;
    std::vector<std::pair<std::string, FileStamp>> included;  // as of the last good load
};

}  // namespace orvane::tool
