// orvane-tool render: one frame of a scene at a given time, as the player saw it.
//
// Everything is built as the demo builds it; then the clock runs from 0 to T in fixed steps of
// 1/F seconds, so particles and every other per-frame state reach T the way they would in the
// demo at F frames per second. The picture is the one drawing a frame after every step gives;
// only the frames whose pixels it reads are drawn whole (the scene session's fast-forward), so
// a late time costs little more than an early one.
#include <GL/gl.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "orvane_tool/cli/tool_args.h"
#include "orvane_tool/files/output_file.h"
#include "orvane_tool/files/path_suffix.h"
#include "orvane_tool/scene/scene_content.h"
#include "orvane_tool/video/video_encoder.h"
#include "render/frame.h"

namespace orvane::tool {
namespace {

constexpr std::string_view RENDER_USAGE =
    R"(usage: orvane-tool render [SCENE [--pack PACK.pak] [--music M.ogg]] --time T [--fps F] [--size WxH]
                          -o OUT.png

T is seconds, or BAR:BEAT (e.g. 17:1) when SCENE is scene text that declares a tempo.
Builds everything as the demo does, then runs the clock from 0 to T seconds in fixed steps
of 1/F seconds (default 60 fps) and writes the frame at T (default 640x480): exactly the
picture the demo's main loop gives, drawing a frame after each step, but only the frames
that picture reads are drawn, so a late T costs little more than an early one. SCENE is a
binary scene script, or scene text when its name ends in .txt; without it the demo linked
into this tool is rendered.
Headless without a display (SDL's offscreen driver).
A scene over the runaway-count limits is refused; --no-limits builds it anyway.
)";

constexpr OptionRule RENDER_OPTIONS[] = {
    {"o"}, {"pack"}, {"music"}, {"time", true, "--time takes seconds from 0 to 145"}, {"fps"}, {"size"}};

int runRender(const ToolCommand& command, const ParsedArgs& parsed, std::ostream& /*out*/, std::ostream& err) {
    double time = 0, fps = 60;
    int width = 640, height = 480;
    const std::string& t = *parsed.option("time");  // a required option: given
    if (const std::string* v = parsed.option("fps");
        v != nullptr && (!parseNumber(*v, fps) || !(fps >= 1 && fps <= 1000)))
        return usageError(command, "--fps takes frames per second (1-1000)", err);
    if (const std::string* v = parsed.option("size"); v != nullptr && !parseSize(*v, width, height))
        return usageError(command, "--size takes WIDTHxHEIGHT, e.g. 640x480", err);
    const std::string* output = parsed.option('o');
    if (output == nullptr || output->empty()) return usageError(command, "-o OUT.png is required", err);
    if (!endsWithAny(*output, {".png"})) return usageError(command, "-o takes a .png file", err);

    LoadedContent files;
    SceneContent content;
    if (const int code = commandContent(parsed, command, files, content, err); code != 0) return code;
    std::string error;
    // --time is read after the scene: BAR:BEAT needs the tempo scene text declares.
    if (!parseTime(t, files, time, error) || !(time >= 0 && time <= DEMO_END_TIME))
        return usageError(command,
                          "--time takes seconds (or BAR:BEAT with a tempo) from 0 to 145 s" +
                              (error.empty() ? std::string() : ": " + error),
                          err);

    if (!openRenderContext(width, height, error)) {
        err << "orvane-tool render: " << error << '\n';
        return 1;
    }
    std::vector<std::uint8_t> frame(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    {
        SceneSession session(content);
        const float dt = static_cast<float>(1.0 / fps);
        // The first main-loop turn measures no time; then one step of dt per frame up to T.
        session.advanceTo(std::lround(time * fps), dt);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
    }
    closeRenderContext();
    if (!writeGlFramePng(*output, width, height, frame, error)) {
        err << "orvane-tool render: " << error << '\n';
        return 1;
    }
    return 0;
}

}  // namespace

extern constinit const ToolCommand RENDER_COMMAND = {
    "render", "one frame of a scene at a time, to a PNG", RENDER_USAGE, {RENDER_OPTIONS, 0, 1, true}, runRender};

}  // namespace orvane::tool
