/*
 * Reads the files that a playing command needs, and parses the numbers it is given. loadSceneFiles
 * reads the scene and compiles scene text into a binary script, keeping its tempo, included files
 * and node names. It then reads the pack and the music, and hands everything to the caller only
 * once all reads succeeded. commandContent wraps it for a command: it falls back to the embedded
 * demo, and refuses malformed binary scripts, runaway counts and unreadable packs before returning
 * a view of the loaded bytes. parseTime, parseNumber and parseSize check command arguments.
 */
#include "orvane_tool/scene/scene_content.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string_view>

#include "orvane_tool/files/file_io.h"
#include "orvane_tool/files/pack_file.h"
#include "orvane_tool/files/path_suffix.h"
#include "orvane_tool/scene/scene_limits.h"
#include "orvane_tool/scene/script_file.h"
#include "scene_text/scene_text.h"

namespace orvane::tool {
namespace {

// On failure `bytes` is left untouched, so the buffer keeps its old content.
bool readInto(const std::string& path, std::vector<std::byte>& bytes, std::string& error, std::size_t maxBytes) {
    auto read = readFileBytes(path, error, maxBytes);
    if (read) bytes = std::move(*read);
    return read.has_value();
}

}  // namespace

bool isSceneText(const std::string& path) { return endsWithAny(path, {".txt"}, LetterCase::Exact); }

bool readSceneTextFile(const std::string& path, std::string& text, std::string& error) {
    const auto bytes = readFileBytes(path, error, SCENE_INPUT_MAX);
    if (bytes) text.assign(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    return bytes.has_value();
}

scenetext::CompileResult compileSceneTextFile(const std::string& path) {
    std::string text, error;
    if (!readSceneTextFile(path, text, error)) {
        scenetext::CompileResult result;
        result.error = scenetext::TextError{0, 0, error, path};
        return result;
    }
    // readSceneTextFile is passed so that included files are read within the same size limit.
    return scenetext::compileSceneSource(text, path, readSceneTextFile);
}

bool loadSceneFiles(const std::string& scenePath, const std::string& packPath, const std::string& musicPath,
                    LoadedContent& content, std::string& errorPath, std::string& error) {
    LoadedContent loaded;
    // errorPath is moved on before each read, so on failure it names the file that failed.
    errorPath = scenePath;
    if (!readInto(scenePath, loaded.script, error, SCENE_INPUT_MAX)) return false;
    if (isSceneText(scenePath)) {
        const std::string_view text(reinterpret_cast<const char*>(loaded.script.data()), loaded.script.size());
        const scenetext::CompileResult compiled =
            scenetext::compileSceneSource(text, scenePath, readSceneTextFile);
        if (!compiled.ok) {
            // An error inside an included file carries that file's name; an empty name means the
            // scene itself, e.g. "scene.txt:12:5".
            const std::string& file = compiled.error.file.empty() ? scenePath : compiled.error.file;
            errorPath = file + ':' + std::to_string(compiled.error.line) + ':' + std::to_string(compiled.error.column);
            error = compiled.error.message;
            return false;
        }
        loaded.script = scenetext::writeSceneScript(compiled.document);
        loaded.tempo = compiled.tempo;
        loaded.included = compiled.included;
        // Positions count every node of a category, named or not, so they match the positions a
        // command's INDEX uses; e.g. a third texture named "sky" maps to {Texture, 2}.
        for (int c = 0; c < NODE_CATEGORY_COUNT; ++c) {
            int position = 0;
            for (const SceneNode& node : compiled.document.list(static_cast<NodeCategory>(c))) {
                if (const auto it = compiled.sources.names.find(&node); it != compiled.sources.names.end())
                    loaded.names[it->second] = {static_cast<NodeCategory>(c), position};
                ++position;
            }
        }
    }
    errorPath = packPath;
    // An empty path skips the file and leaves its buffer empty.
    if (!packPath.empty() && !readInto(packPath, loaded.pack, error, PACK_INPUT_MAX)) return false;
    errorPath = musicPath;
    if (!musicPath.empty() && !readInto(musicPath, loaded.music, error, ASSET_INPUT_MAX)) return false;
    content = std::move(loaded);  // all or nothing: a failed reload keeps what the caller had
    return true;
}

int commandContent(const ParsedArgs& args, const ToolCommand& command, LoadedContent& files, SceneContent& content,
                   std::ostream& err) {
    if (args.positional.empty()) {
        // Without SCENE the linked-in demo is used and no files are read; an empty embedded script
        // means no demo is linked in.
        content = embeddedContent();
        if (content.script.empty())
            return usageError(command, "this orvane-tool has no demo linked in: give SCENE", err);
        return 0;
    }
    const std::string* pack = args.option("pack");
    const std::string* music = args.option("music");
    std::string errorPath, error;
    if (!loadSceneFiles(args.positional[0], pack ? *pack : std::string(), music ? *music : std::string(), files,
                        errorPath, error))
        return inputError(errorPath, error, err);
    // Refused here as texture and mesh refuse them, not played as far as they go (the player,
    // which reloads files still being written, is the one that plays a cut script).
    const std::string& scene = args.positional[0];
    const scenetext::DocumentRead read = scenetext::readSceneDocument(files.script);
    const bool isText = isSceneText(scene);
    // Only a binary script is scanned for structure here, since compiled text comes from
    // writeSceneScript.
    if (!isText) {
        if (std::string problem = scriptProblem(read.scan, files.script.size(), Strictness::AllowTrailing);
            !problem.empty())
            return inputError(scene, problem, err);
    }
    // Runaway counts, named by line in scene text (read again: only the compiled script is kept).
    std::vector<std::byte> text;
    // The file is read again only when a breach will be reported; a failed read leaves `text`
    // empty, and the message then names the record and operation instead of a line.
    if (sceneLimitsEnabled() && isText && findLimitBreach(read.document)) readInto(scene, text, error, SCENE_INPUT_MAX);
    const std::string_view sceneText(reinterpret_cast<const char*>(text.data()), text.size());
    // checkSceneLimits has already printed the breach, so only the exit code is returned.
    if (checkSceneLimits(scene, sceneText, read.document, err) != 0) return 1;
    // Entries are parsed only when --pack was given; the error adds the file's size.
    if (pack != nullptr && !readPackEntries(files.pack, error))
        return inputError(*pack, error + " (the file is " + std::to_string(files.pack.size()) + " bytes)", err);
    content = files.view();
    return 0;
}

bool parseTime(const std::string& text, const LoadedContent& files, double& seconds, std::string& error) {
    // The tempo is passed as a pointer, which is null when the content declares none.
    const auto parsed = scenetext::parseTimeArgument(text, files.tempo ? &*files.tempo : nullptr, error);
    if (parsed) seconds = *parsed;
    return parsed.has_value();
}

bool parseNumber(const std::string& text, double& value) {
    char* end = nullptr;
    // errno is cleared first so that an out-of-range value reported by strtod is caught. The end
    // pointer must reach the end of the text, so "1.5s" fails, and an empty string fails too.
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size() && errno == 0;
}

bool parseSize(const std::string& text, int& width, int& height) {
    // Splits at the first 'x': "640x480" gives 640 and 480. Each part must be used up and lie in
    // 16..8192, so "640x" and "8x8" both fail.
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    const auto w = std::from_chars(text.data(), text.data() + x, width);
    const auto h = std::from_chars(text.data() + x + 1, text.data() + text.size(), height);
    return w.ec == std::errc() && w.ptr == text.data() + x && h.ec == std::errc() &&
           h.ptr == text.data() + text.size() && width >= 16 && height >= 16 && width <= 8192 && height <= 8192;
}

}  // namespace orvane::tool
