// orvane-tool capture: the whole demo rendered offline, frame-exact, into a video with its
// music, a directory of PNG frames, or (--check) timing figures and frame hashes.
//
// The clock advances by exactly 1/F per frame, so a capture is the same every time and does
// not depend on the machine's speed. Frame k shows demo time k/F from --from on.
#include <GL/gl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <ostream>
#include <vector>

#include "orvane_tool/cli/progress_bar.h"
#include "orvane_tool/cli/tool_args.h"
#include "orvane_tool/files/file_io.h"
#include "orvane_tool/files/interrupts.h"
#include "orvane_tool/files/output_file.h"
#include "orvane_tool/files/path_suffix.h"
#include "orvane_tool/scene/scene_content.h"
#include "orvane_tool/video/frame_writer.h"
#include "orvane_tool/video/video_container.h"
#include "orvane_tool/video/video_encoder.h"
#include "scene/clock_node.h"
#include "shell/scene_session.h"

namespace orvane::tool {
namespace {

constexpr std::string_view CAPTURE_USAGE =
    R"(usage: orvane-tool capture [SCENE [--pack PACK.pak] [--music M.ogg]] [--fps F] [--size WxH]
                           [--frame WxH] [--from S] [--to S]
                           (-o OUT.mp4|OUT.mkv|DIR/ | --check [--hash-every N])

Renders the timeline with a fixed time step of 1/F seconds per frame (default 60 fps,
1024x768, 0 to 145 s), so every capture of the same content is the same. SCENE is a binary
scene script, or scene text when its name ends in .txt; without it the demo linked into
this tool is captured. A --from/--to range that holds no frame is a usage error.

  OUT.mp4   H.264 (yuv420p) with the music as AAC, through ffmpeg
  OUT.mkv   H.264 with the Ogg Vorbis music as it is
  DIR/      numbered PNG frames (frame_000000.png ...; libpng's fast compression) and
            music.ogg
  --check   no output: prints a hash of every Nth frame (default 60), the wall time per
            frame including glFinish and the engine's CPU time per frame (min, median,
            max, worst frame)

--frame WxH (videos only) makes the video's frames WxH with the picture of --size centred
on black: the demo's 4:3 picture pillarboxed for a 16:9 screen, e.g. --size 1440x1080
--frame 1920x1080. The frame must be at least the picture's size, with even sides.

The range holds the frames k with S <= k/F < E for --from S --to E; the first is exactly
the picture render --time gives for its time. Frames are encoded on a worker thread
while the next ones render.

Shows a progress bar on stderr. Ctrl-C stops and leaves a playable file of what was
captured. A video is written beside its destination and replaces it only when finished
(an older file stays as it was when the capture fails or is stopped by TERM or a kill).
Headless without a display (SDL's offscreen driver).
A scene over the runaway-count limits is refused; --no-limits builds it anyway.
)";

constexpr OptionRule CAPTURE_OPTIONS[] = {{"o"},     {"pack"}, {"music"}, {"fps"},        {"size"},
                                          {"frame"}, {"from"}, {"to"},    {"hash-every"}, {"check", false}};

std::atomic<bool> interrupted{false};
void onInterrupt(int) { interrupted = true; }

// Frames read back and waiting for the writer: enough to cover one slow frame on either side.
constexpr std::size_t WRITER_BUFFERS = 3;

struct CaptureOptions {
    int fps = 60;
    int width = 1024, height = 768;
    int frameWidth = 0, frameHeight = 0;  // the video frame around the picture; 0: the picture's size
    double from = 0.0, to = DEMO_END_TIME;
    std::string output;
    bool check = false;
    long hashEvery = 60;
};

// 64-bit FNV-1a of a frame's bytes: equal frames, equal hashes.
std::uint64_t frameHash(std::span<const std::uint8_t> bytes) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const std::uint8_t b : bytes) h = (h ^ b) * 0x100000001b3ull;
    return h;
}

double threadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// "frames N, WHAT: min, median, max (worst frame k)" in milliseconds.
std::string timingLine(const char* what, const std::vector<double>& seconds) {
    std::vector<double> sorted = seconds;
    std::sort(sorted.begin(), sorted.end());
    const auto worst = std::max_element(seconds.begin(), seconds.end()) - seconds.begin();
    char line[200];
    std::snprintf(line, sizeof line, "frames %zu, %s: min %.3f ms, median %.3f ms, max %.3f ms (worst frame %ld)\n",
                  seconds.size(), what, sorted.front() * 1e3, sorted[sorted.size() / 2] * 1e3, sorted.back() * 1e3,
                  static_cast<long>(worst));
    return line;
}

bool isDirectoryOutput(const std::string& path) {
    struct stat st {};
    return endsWithAny(path, {"/"}) || (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

// The music in a temporary file for ffmpeg, removed when done (and by INT, TERM or HUP, through
// the interrupt handling's registry).
struct TempFile {
    std::string path;
    ~TempFile() {
        if (path.empty()) return;
        unlink(path.c_str());
        unregisterTemporaryFile(path.c_str());
    }
};

int runCapture(const ToolCommand& command, const ParsedArgs& parsed, std::ostream& out, std::ostream& err) {
    CaptureOptions o;
    o.check = parsed.flag("check");
    double number = 0;
    if (const std::string* v = parsed.option("fps")) {
        if (!parseNumber(*v, number) || number < 1 || number > 1000 || number != static_cast<int>(number))
            return usageError(command, "--fps takes a whole number of frames per second (1-1000)", err);
        o.fps = static_cast<int>(number);
    }
    if (const std::string* v = parsed.option("size"); v != nullptr && !parseSize(*v, o.width, o.height))
        return usageError(command, "--size takes WIDTHxHEIGHT, e.g. 1024x768", err);
    if (const std::string* v = parsed.option("frame")) {
        if (!parseSize(*v, o.frameWidth, o.frameHeight) || o.frameWidth % 2 != 0 || o.frameHeight % 2 != 0)
            return usageError(command, "--frame takes WIDTHxHEIGHT with even sides, e.g. 1920x1080", err);
        if (o.frameWidth < o.width || o.frameHeight < o.height)
            return usageError(command, "--frame must be at least the --size of the picture", err);
    }
    if (const std::string* v = parsed.option("from"); v != nullptr && !parseNumber(*v, o.from))
        return usageError(command, "--from takes seconds", err);
    if (const std::string* v = parsed.option("to"); v != nullptr && !parseNumber(*v, o.to))
        return usageError(command, "--to takes seconds", err);
    if (const std::string* v = parsed.option("hash-every")) {
        if (!parseNumber(*v, number) || !(number >= 1 && number <= 1e9))
            return usageError(command, "--hash-every takes a frame count (1 to 1e9)", err);
        o.hashEvery = static_cast<long>(number);
    }
    o.to = std::min(o.to, static_cast<double>(DEMO_END_TIME));
    if (!(o.from >= 0.0 && o.from < o.to)) return usageError(command, "--from must be at least 0 and before --to", err);
    // The frames rendered are exactly the ones this check counts (framesInRange), so a range
    // that passes holds at least one frame.
    const FrameRange frames = framesInRange(o.from, o.to, o.fps);
    if (frames.count == 0)
        return usageError(command,
                          "--from to --to holds no frame at " + std::to_string(o.fps) + " fps (frame k shows k/" +
                              std::to_string(o.fps) + " s)",
                          err);
    if (const std::string* v = parsed.option('o')) o.output = *v;
    if (o.output.empty() && !o.check)
        return usageError(command, "-o OUT.mp4|OUT.mkv|DIR/ (or --check) is required", err);
    if (!o.check && !isDirectoryOutput(o.output) && !endsWithAny(o.output, {".mp4", ".mkv"}))
        return usageError(command, "-o takes OUT.mp4, OUT.mkv or a directory DIR/", err);
    if (o.frameWidth != 0 && (o.check || isDirectoryOutput(o.output)))
        return usageError(command, "--frame is for a video (-o OUT.mp4 or OUT.mkv)", err);

    // The content: a scene with its pack and music, or the demo linked into this tool.
    LoadedContent files;
    SceneContent content;
    if (const int code = commandContent(parsed, command, files, content, err); code != 0) return code;
    std::string error, ignoredError;

    const bool toDirectory = !o.check && isDirectoryOutput(o.output);
    if (toDirectory && mkdir(o.output.c_str(), 0777) != 0 && errno != EEXIST)
        return inputError(o.output, std::strerror(errno), err);

    // The video goes to a temporary file beside the destination (OutputFile), checked to be
    // finished and only then renamed over it: a failed, killed or TERM-stopped capture leaves an
    // older file at that name as it was.
    OutputFile videoFile;
    if (!o.check && !toDirectory && (!videoFile.open(o.output, error) || !videoFile.finish(error)))
        return inputError(o.output, error, err);
    // ffmpeg writes the video by its name (and an MP4 seeks back to write its index).
    if (videoFile.stream())
        return inputError(o.output, "is this command's standard output or error; a video is written to a file", err);

    if (!openRenderContext(o.width, o.height, error)) {
        err << "orvane-tool capture: " << error << '\n';
        return 1;
    }
    int code = 0;
    {
        SceneSession session(content);
        const float dt = 1.0f / static_cast<float>(o.fps);
        // Frame k of the capture is frame first + k of the fixed-step timeline. The frames before
        // it are fast-forwarded: drawn whole only where the first picture reads their pixels.
        const long first = frames.first, total = frames.count;
        if (first > 0) session.advanceTo(first - 1, dt);
        const double firstTime = frameTime(first, dt);  // the clock's time, where the music starts

        TempFile musicFile;
        std::optional<VideoEncoder> video;
        if (!o.check && !toDirectory) {
            if (!content.music.empty()) {
                // In $TMPDIR when it is set, as other programs do; /tmp otherwise.
                const char* tmp = std::getenv("TMPDIR");
                std::string name =
                    std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/orvane-capture-music-XXXXXX";
                const int fd = mkstemp(name.data());
                if (fd >= 0) {
                    close(fd);
                    musicFile.path = name;
                    registerTemporaryFile(musicFile.path.c_str());
                    writeFileAtomically(musicFile.path, content.music, error);
                }
            }
            video = VideoEncoder::start(
                {o.width, o.height, o.frameWidth, o.frameHeight, o.fps, o.output, videoFile.writePath(), musicFile.path,
                 firstTime, static_cast<double>(total) / o.fps},
                error);
            if (!video) {
                err << "orvane-tool capture: " << error << '\n';
                closeRenderContext();
                return 1;
            }
        } else if (toDirectory && !content.music.empty()) {
            writeFileAtomically(o.output + "/music.ogg", content.music, error);
        }

        interrupted = false;
        struct sigaction action {
        }, previous{}, previousPipe{};
        action.sa_handler = onInterrupt;
        sigaction(SIGINT, &action, &previous);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGPIPE, &ignore, &previousPipe);

        const std::size_t frameBytes = static_cast<std::size_t>(o.width) * static_cast<std::size_t>(o.height) * 4;
        std::vector<std::uint8_t> checked(o.check ? frameBytes : 0);
        // Output frames are read back into the writer's buffers and written by its worker thread
        // (PNG files, or ffmpeg's pipe) while the next frames render.
        std::optional<FrameWriter> writer;
        if (!o.check)
            writer.emplace(frameBytes, WRITER_BUFFERS, [&](long i, std::span<const std::uint8_t> rgba, std::string& e) {
                if (toDirectory) return writeFramePng(o.output, i, o.width, o.height, rgba, e);
                if (video->write(rgba)) return true;
                e = "ffmpeg stopped taking frames";
                return false;
            });
        std::vector<double> cpuTimes, wallTimes;
        ProgressBar progress(err, o.check ? "checking" : "capturing", total, "frames");
        long index = 0;
        for (; index < total && session.clock->running && !interrupted; ++index) {
            const double cpuStart = threadSeconds();
            const auto wallStart = std::chrono::steady_clock::now();
            // The frame ends with glFinish, so the wall time holds the driver's own threads.
            if (!session.advanceTo(first + index, dt)) break;  // the step past the end of the timeline
            cpuTimes.push_back(threadSeconds() - cpuStart);
            wallTimes.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count());
            const std::span<std::uint8_t> frame = writer ? writer->nextBuffer() : std::span<std::uint8_t>(checked);
            glReadPixels(0, 0, o.width, o.height, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
            if (o.check) {
                if (index % o.hashEvery == 0) {
                    char line[96];
                    std::snprintf(line, sizeof line, "frame %ld time %.4f hash %016llx\n", index, session.clock->time,
                                  static_cast<unsigned long long>(frameHash(frame)));
                    out << line;
                }
            } else if (!writer->submit(index)) {
                break;  // a write failed; finish() below reports it
            }
            progress.update(index + 1);
        }
        if (writer && !writer->finish(error)) code = 1;
        progress.finish();
        sigaction(SIGINT, &previous, nullptr);
        sigaction(SIGPIPE, &previousPipe, nullptr);
        if (video && !video->finish(code == 0 ? error : ignoredError) && code == 0) code = 1;
        // ffmpeg exits with 0 even when it could not write the file's end (a full disk): read the
        // container back before it replaces anything.
        if (video && code == 0 && !videoFile.direct()) {
            const VideoContainer container =
                endsWithAny(o.output, {".mkv"}) ? VideoContainer::Matroska : VideoContainer::Mp4;
            if (std::string problem = videoFileProblem(videoFile.writePath(), container); !problem.empty()) {
                error = o.output + ": the video was not finished: " + problem;
                code = 1;
            }
        }
        if (video && code == 0 && !videoFile.commit(error)) {
            error = o.output + ": " + error;
            code = 1;
        }
        if (code != 0) err << "orvane-tool capture: " << error << '\n';
        if (interrupted)
            err << "orvane-tool capture: interrupted after " << index << " frames; the output holds them\n";

        if (o.check && !cpuTimes.empty()) {
            out << timingLine("wall time per frame (with glFinish)", wallTimes);
            out << timingLine("engine cpu per frame", cpuTimes);
        } else if (code == 0) {
            err << "orvane-tool capture: " << index << " frames written to " << o.output << '\n';
        }
    }
    closeRenderContext();
    return code;
}

}  // namespace

extern constinit const ToolCommand CAPTURE_COMMAND = {
    "capture",
    "the demo rendered offline into a video, PNG frames or timing figures",
    CAPTURE_USAGE,
    {CAPTURE_OPTIONS, 0, 1, true},
    runCapture};

}  // namespace orvane::tool
