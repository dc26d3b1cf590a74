// The soundtrack synthesiser on the demo's own theme: the whole track rendered, encoded, and
// both, each reported as a real-time factor (seconds of audio per CPU second, one core).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <variant>

#include "synth/encode.h"
#include "synth/render.h"
#include "synth/song.h"

namespace {

using namespace orvane::synth;

// Finds the song two directories above this source file, under content/music, and throws if the
// text does not parse as a Song; an unreadable file reaches parseSong as empty text.
Song theme() {
    const auto path =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "content" / "music" / "orvane_theme.song";
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    auto result = parseSong(text.str());
    if (!std::holds_alternative<Song>(result)) throw std::runtime_error("the theme does not parse: " + path.string());
    return std::get<Song>(std::move(result));
}

void reportRealTime(benchmark::State& state, std::size_t interleavedSamples) {
    // The samples interleave two channels, so halving gives frames, and frames over SAMPLE_RATE
    // give seconds; for example, 2 x SAMPLE_RATE interleaved samples is 1 s of audio.
    const double seconds = static_cast<double>(interleavedSamples / 2) / SAMPLE_RATE;
    state.counters["audio_s"] = seconds;
    // kIsRate divides the audio seconds summed over all iterations by the measured time, which
    // gives the real-time factor.
    state.counters["realtime_x"] =
        benchmark::Counter(seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_synthThemeRenderAndEncode(benchmark::State& state) {
    const Song song = theme();
    std::size_t samples = 0;
    for (auto _ : state) {
        const std::vector<float> pcm = renderSong(song);
        const std::vector<std::byte> ogg = encodeOggVorbis(pcm, SAMPLE_RATE);
        benchmark::DoNotOptimize(ogg.data());
        // Only the last iteration's sample count is reported; it stays 0 if the loop never runs.
        samples = pcm.size();
    }
    reportRealTime(state, samples);
}
BENCHMARK(BM_synthThemeRenderAndEncode)->Unit(benchmark::kMillisecond);

void BM_synthThemeRender(benchmark::State& state) {
    const Song song = theme();
    std::size_t samples = 0;
    for (auto _ : state) {
        const std::vector<float> pcm = renderSong(song);
        benchmark::DoNotOptimize(pcm.data());
        samples = pcm.size();
    }
    reportRealTime(state, samples);
}
BENCHMARK(BM_synthThemeRender)->Unit(benchmark::kMillisecond);

void BM_synthThemeEncode(benchmark::State& state) {
    // The track is rendered once, before the loop, so only the encoding is timed.
    const std::vector<float> pcm = renderSong(theme());
    for (auto _ : state) {
        const std::vector<std::byte> ogg = encodeOggVorbis(pcm, SAMPLE_RATE);
        benchmark::DoNotOptimize(ogg.data());
    }
    reportRealTime(state, pcm.size());
}
BENCHMARK(BM_synthThemeEncode)->Unit(benchmark::kMillisecond);

}  // namespace
