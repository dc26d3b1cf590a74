// The music as heard: the demo (Linux, and the Windows build under Wine) plays into a private
// PulseAudio daemon whose only output is a null sink; the sink's monitor is recorded with the
// time each sample was heard, and the recording must be the soundtrack (build/content/music.ogg),
// whole (envelope correlation at least 0.9 over 20 s), in time (drift at most 50 ms over those
// 20 s) and starting with the timeline (within 40 ms of the clock's start, either way: sound that
// leads the picture by about 45 ms is noticed). The demo logs its clock start on the host's raw
// monotonic clock (ORVANE_CLOCK_LOG); the recorder stamps the recording on the same clock.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <thread>

#include "e2e/spawn.h"
#include "e2e/x_session.h"
#include "sound/envelope_match.h"
#include "sound/pulse_recorder.h"
#include "sound/pulse_server.h"

namespace orvane::sound {
namespace {

using namespace std::chrono_literals;

constexpr double SPAN_SECONDS = 20;    // of the soundtrack compared, from its start
constexpr double START_LIMIT = 0.040;  // seconds between the clock's start and the music's, either way
constexpr double DRIFT_LIMIT = 0.050;  // seconds over the span
// Recorded past the clock's start: the span, the recorder's own latency and a margin for a
// music start later than the limit (so a late start is measured, not missed).
constexpr double RECORD_SECONDS = SPAN_SECONDS + 2;

// The first `seconds` of the soundtrack, channels averaged, at its own rate.
std::vector<float> soundtrack(double seconds, int& rate) {
    OggVorbis_File file;
    if (ov_fopen(ORVANE_MUSIC_FILE, &file) != 0) return {};
    const vorbis_info* info = ov_info(&file, -1);
    rate = static_cast<int>(info->rate);
    const int channels = info->channels;
    std::vector<float> mono;
    std::int16_t block[4096];
    int section = 0;
    for (long bytes; mono.size() < seconds * rate &&
                     (bytes = ov_read(&file, reinterpret_cast<char*>(block), sizeof block, 0, 2, 1, &section)) > 0;)
        for (long i = 0; i + channels <= bytes / 2; i += channels) {
            float sum = 0;
            for (int c = 0; c < channels; ++c) sum += block[i + c];
            mono.push_back(sum / (32768.0f * channels));
        }
    ov_clear(&file);
    return mono;
}

// `samples` (full scale 1) as a 16-bit mono WAV file, to listen to what a failed run heard.
void writeWav(const std::filesystem::path& path, std::span<const float> samples, int rate) {
    std::ofstream out(path, std::ios::binary);
    auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out.put(static_cast<char>(value >> (8 * i) & 0xff));
    };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out << "RIFF";
    put(36 + dataBytes, 4);
    out << "WAVEfmt ";
    put(16, 4), put(1, 2), put(1, 2), put(rate, 4), put(rate * 2, 4), put(2, 2), put(16, 2);
    out << "data";
    put(dataBytes, 4);
    for (float s : samples) put(static_cast<std::uint16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767)), 2);
}

// The clock start the demo logged in `errorFile`, once it appears (polled until `timeout`) or
// the demo ends.
std::optional<double> waitClockStart(pid_t pid, const std::string& errorFile, std::chrono::seconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        std::ifstream in(errorFile);
        for (std::string line; std::getline(in, line);) {
            double seconds = 0;
            if (std::sscanf(line.c_str(), "orvane: clock started at %lf s", &seconds) == 1) return seconds;
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) return std::nullopt;
        std::this_thread::sleep_for(50ms);
    }
    return std::nullopt;
}

class DemoSound : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.ok()) << server.error();
        reference = soundtrack(SPAN_SECONDS + 1, rate);
        ASSERT_GE(reference.size(), static_cast<std::size_t>((SPAN_SECONDS + 1) * rate)) << ORVANE_MUSIC_FILE;
        errorFile = std::filesystem::temp_directory_path() / ("orvane-sound-" + std::to_string(::getpid()) + ".log");
    }
    void TearDown() override {
        if (pid > 0) stop(SIGKILL);
        std::filesystem::remove(errorFile);
    }
    // What the demo's environment adds: the private daemon, the clock log, and Mesa's software
    // rasteriser drawing on the demo's own thread (LP_NUM_THREADS=0). With its worker threads on
    // every core the demo's sound thread lost the processor to them and the server's buffer ran
    // dry (underruns, gaps of 50-480 ms, on this 2-core machine class); a real machine draws on
    // its GPU, so the test leaves a core to the sound path as a GPU would.
    std::vector<std::string> demoEnvironment(std::vector<std::string> extra) const {
        for (const std::string& e : server.clientEnvironment()) extra.push_back(e);
        extra.push_back("ORVANE_CLOCK_LOG=1");
        extra.push_back("LP_NUM_THREADS=0");
        return extra;
    }
    void stop(int signal) {
        kill(pid, signal);
        const auto end = std::chrono::steady_clock::now() + 15s;
        while (waitpid(pid, nullptr, WNOHANG) != pid && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(20ms);
        if (std::chrono::steady_clock::now() >= end) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        pid = -1;
    }
    std::string logText() const {
        std::ifstream in(errorFile);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Records while the demo started with `argv` and `environment` loads and plays RECORD_SECONDS
    // past its clock start, ends it with `endSignal`, and checks the recording against the
    // soundtrack. `name` labels the figures in the output.
    void listen(const char* name, const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                int endSignal) {
        PulseRecorder recorder(server.address(), PulseServer::MONITOR, rate);
        ASSERT_TRUE(recorder.ok()) << recorder.error();
        pid = e2e::spawnProgram(argv, e2e::currentEnvironment(environment), errorFile.string());
        ASSERT_GT(pid, 0) << argv[0];
        const std::optional<double> clockStart = waitClockStart(pid, errorFile.string(), 120s);
        ASSERT_TRUE(clockStart.has_value()) << "no clock start logged; the demo said:\n" << logText();
        while (rawClockSeconds() < *clockStart + RECORD_SECONDS) std::this_thread::sleep_for(100ms);
        stop(endSignal);
        const Recording recording = recorder.finish();
        ASSERT_TRUE(recording.originSeconds.has_value()) << "the server gave no timing for the recording";

        AlignmentOptions options;
        options.rate = rate;
        options.spanSeconds = SPAN_SECONDS;
        const Alignment a = alignRecording(reference, recording.mono, options);
        // The music's start: where its first segment lies (a later gap moves the whole span's
        // best offset, not the first sample's place).
        const double first = a.segmentOffsets.empty() ? a.offsetSeconds : a.segmentOffsets.front();
        const double start = *recording.originSeconds + first - *clockStart;
        std::printf(
            "%s: correlation %.3f over %.0f s, drift %.1f ms (segment offsets spread %.1f ms), music starts %+.1f ms "
            "after the clock; recorded %.1f s, %zu samples lost, recorder latency %.1f ms\n",
            name, a.correlation, SPAN_SECONDS, a.driftSeconds * 1e3, a.spreadSeconds * 1e3, start * 1e3,
            double(recording.mono.size()) / rate, recording.gaps, recording.latencySeconds * 1e3);
        for (double o : a.segmentOffsets) std::printf(" %.1f", (o - a.offsetSeconds) * 1e3);
        std::printf(" ms: each segment's offset from the whole span's\n");
        RecordProperty("correlation", std::to_string(a.correlation));
        RecordProperty("drift_ms", std::to_string(a.driftSeconds * 1e3));
        RecordProperty("start_ms", std::to_string(start * 1e3));

        EXPECT_GE(a.correlation, 0.9) << "the recording is not the soundtrack (no music, or not all of it)";
        EXPECT_LE(a.driftSeconds, DRIFT_LIMIT);
        EXPECT_LE(a.spreadSeconds, DRIFT_LIMIT) << "a gap or a skip in the music";
        EXPECT_LE(std::abs(start), START_LIMIT) << "the music does not start with the clock";
        if (HasFailure()) {
            const std::filesystem::path wav = errorFile.parent_path() / (errorFile.stem().string() + ".wav");
            writeWav(wav, recording.mono, rate);
            std::printf("the recording is kept in %s\n", wav.c_str());
        }
    }

    PulseServer server;
    std::vector<float> reference;
    int rate = 0;
    std::filesystem::path errorFile;
    pid_t pid = -1;
};

TEST_F(DemoSound, TheLinuxDemoIsHeardWholeAndInTime) {
    listen("Linux", {ORVANE_DEMO_PATH, "--size", "640x480"},
           demoEnvironment({"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=pulseaudio"}), SIGINT);
}

TEST_F(DemoSound, TheWindowsDemoUnderWineIsHeardWholeAndInTime) {
    if (std::string(ORVANE_WINDOWS_BUILD).empty()) GTEST_SKIP() << "no Windows build named";
    e2e::XSession x;  // Wine draws through X
    ASSERT_TRUE(x.ok()) << "Xvfb did not start";
    // Wine in the Windows build tree's own prefix, quiet, without the offers to install its .NET
    // and HTML runtimes; its PulseAudio driver reaches the daemon through PULSE_SERVER.
    listen("Windows under Wine", {"wine", ORVANE_WINDOWS_BUILD "/orvane.exe", "--size", "640x480"},
           demoEnvironment({"DISPLAY=" + x.displayName(), "WINEPREFIX=" ORVANE_WINDOWS_BUILD "/wineprefix",
                            "WINEDEBUG=-all", "WINEDLLOVERRIDES=mscoree,mshtml="}),
           SIGKILL);
}

}  // namespace
}  // namespace orvane::sound
