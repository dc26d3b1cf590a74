// The content of the commands that play a scene (render, capture, play): a scene script, or
// scene text compiled in memory, with its asset pack and music, or the demo linked into the
// tool; and the numbers those commands take.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "orvane_tool/cli/tool_args.h"
#include "scene_text/musical_time.h"
#include "scene_text/scene_text.h"
#include "shell/scene_session.h"

namespace orvane::tool {

struct LoadedContent {
    std::vector<std::byte> script, pack, music;
    std::optional<scenetext::Tempo> tempo;  // the tempo scene text declares, for bar:beat times
    std::vector<std::string> included;      // the files scene text includes (for live reload)
    std::map<std::string, std::pair<NodeCategory, int>, std::less<>> names;  // node name -> kind, position
    SceneContent view() const { return {script, pack, music}; }
};

// True for a scene text file name (ending in ".txt"); anything else is a binary script.
bool isSceneText(const std::string& path);

// Scene text and the files it includes, each read within the scene input limit (SCENE_INPUT_MAX).
bool readSceneTextFile(const std::string& path, std::string& text, std::string& error);
scenetext::CompileResult compileSceneTextFile(const std::string& path);

// Reads the scene at `scenePath` (scene text when its name ends in ".txt", compiled here; else
// a binary script) and the pack and music files when their paths are not empty. False with
// `errorPath` and `error` naming what failed ("FILE:LINE:COLUMN" for a text error).
bool loadSceneFiles(const std::string& scenePath, const std::string& packPath, const std::string& musicPath,
                    LoadedContent& content, std::string& errorPath, std::string& error);

// The content a command names: its positional SCENE with --pack and --music, or without one the
// demo linked into the tool. 0, or the exit code after printing the error.
int commandContent(const ParsedArgs& args, const ToolCommand& command, LoadedContent& files, SceneContent& content,
                   std::ostream& err);

// A time argument: seconds, or BAR:BEAT when the content has a tempo. False with `error` set.
bool parseTime(const std::string& text, const LoadedContent& files, double& seconds, std::string& error);

// A whole decimal number or decimal fraction, nothing after it.
bool parseNumber(const std::string& text, double& value);
// "WIDTHxHEIGHT", each 16 to 8192 pixels.
bool parseSize(const std::string& text, int& width, int& height);

}  // namespace orvane::tool
