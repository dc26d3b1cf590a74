/*
 * Records a PulseAudio source on the mainloop's own thread and stamps it with a
 * CLOCK_MONOTONIC_RAW origin. The constructor makes the threaded mainloop and context, waits under
 * the loop lock until the context and then the record stream are ready, and leaves the error text
 * in State if either fails. From then on onRead, running on the loop's thread, appends the
 * interleaved samples to State and adds one origin and latency estimate per callback.
 * recordedSeconds may be polled meanwhile under the lock. finish disconnects the stream and stops
 * the loop, then mixes the samples to mono and takes the medians of the estimates.
 */
#include "sound/pulse_recorder.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>

namespace orvane::sound {

// The raw monotonic clock is not slewed by time adjustment, so stamps from separate processes can
// be compared; for example, tv_sec 12 and tv_nsec 500000000 give 12.5.
double rawClockSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_RAW, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The loop's callbacks receive a pointer to this State; keeping it behind a unique_ptr in a
// non-copyable class keeps that address fixed.
struct PulseRecorder::State {
    int rate = 0;
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
    std::string error;
    // Written by the loop's thread while it runs; read with the loop locked or after it stops.
    std::vector<std::int16_t> samples;  // interleaved stereo
    std::size_t gaps = 0;
    std::vector<double> origins, latencies;  // one estimate per block read (seconds)
};

namespace {

using State = PulseRecorder::State;

// The state callbacks only wake a thread blocked in waitFor; its lambdas read the new state
// themselves.
void onContextState(pa_context*, void* user) { pa_threaded_mainloop_signal(static_cast<State*>(user)->loop, 0); }
void onStreamState(pa_stream*, void* user) { pa_threaded_mainloop_signal(static_cast<State*>(user)->loop, 0); }

// Drains every readable fragment in one call, then makes at most one timing estimate.
void onRead(pa_stream* stream, std::size_t, void* user) {
    State& s = *static_cast<State*>(user);
    const void* data = nullptr;
    std::size_t bytes = 0;
    while (pa_stream_readable_size(stream) > 0 && pa_stream_peek(stream, &data, &bytes) == 0 && bytes > 0) {
        // The count is in int16 values across both channels: 40 bytes are 20 values, which is 10
        // frames.
        const std::size_t count = bytes / sizeof(std::int16_t);
        // Zeros stand in for the lost frames so that later samples keep their place in time; gaps
        // counts frames, hence count / 2.
        if (data == nullptr) {  // a hole: samples the server dropped
            s.samples.insert(s.samples.end(), count, 0);
            s.gaps += count / 2;
        } else {
            const auto* first = static_cast<const std::int16_t*>(data);
            s.samples.insert(s.samples.end(), first, first + count);
        }
        // Without the drop, the next peek would return the same fragment again.
        pa_stream_drop(stream);
    }
    pa_usec_t usec = 0;
    int negative = 0;
    if (pa_stream_get_latency(stream, &usec, &negative) != 0) return;  // no timing yet
    const double latency = (negative ? -1.0 : 1.0) * static_cast<double>(usec) * 1e-6;
    // For example, 44100 frames read at 44100 Hz give 1 s; at clock 100.0 with latency -0.02, the
    // origin is 100.0 + 0.02 - 1.0 = 99.02.
    const double read = static_cast<double>(s.samples.size() / 2) / s.rate;
    s.origins.push_back(rawClockSeconds() - latency - read);
    s.latencies.push_back(latency);
}

// Waits, with the loop locked, until `ready` says yes or `failed` says it never will.
template <typename Ready, typename Failed>
bool waitFor(State& s, Ready ready, Failed failed) {
    // Must be entered with the loop locked. Ready is tested first, so a state that has already
    // been reached does not block, and the wait releases the lock while sleeping.
    while (!ready()) {
        if (failed()) return false;
        pa_threaded_mainloop_wait(s.loop);
    }
    return true;
}

// Taken by value because nth_element reorders; with an even count it returns the upper middle, so
// {1,2,3,4} gives 3.
double median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

}  // namespace

PulseRecorder::PulseRecorder(const std::string& server, const std::string& source, int rate)
    : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.rate = rate;
    s.loop = pa_threaded_mainloop_new();
    s.context = pa_context_new(pa_threaded_mainloop_get_api(s.loop), "orvane sound test");
    pa_context_set_state_callback(s.context, onContextState, &s);
    // On failure here the lock was never taken, and error is set so that ok() is false.
    if (pa_context_connect(s.context, server.c_str(), PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0 ||
        pa_threaded_mainloop_start(s.loop) < 0) {
        s.error = "cannot connect to " + server;
        return;
    }
    // Locking before the state check means a signal from the loop's thread cannot fall between the
    // check and the wait.
    pa_threaded_mainloop_lock(s.loop);
    const bool connected = waitFor(
        s, [&] { return pa_context_get_state(s.context) == PA_CONTEXT_READY; },
        [&] { return !PA_CONTEXT_IS_GOOD(pa_context_get_state(s.context)); });
    if (connected) {
        const pa_sample_spec format{PA_SAMPLE_S16LE, static_cast<std::uint32_t>(rate), 2};
        s.stream = pa_stream_new(s.context, "monitor", &format, nullptr);
        pa_stream_set_state_callback(s.stream, onStreamState, &s);
        pa_stream_set_read_callback(s.stream, onRead, &s);
        pa_buffer_attr attributes;
        // Each uint32 field filled with 0xff bytes is (uint32_t)-1.
        std::memset(&attributes, 0xff, sizeof attributes);  // -1 everywhere: the server's choice
        // At 44100 Hz stereo 16-bit, 10 ms is 441 frames of 4 bytes, which is 1764 bytes.
        attributes.fragsize = static_cast<std::uint32_t>(pa_usec_to_bytes(10'000, &format));
        // Not monotonic: the first timing reports of a monitor stream are some 650 ms too high,
        // and a stream time kept monotonic then stands still until real time catches up with
        // them (measured: up to a second of wrong reports, enough to move the median); allowed
        // to go back, the time follows the next report.
        const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_NOT_MONOTONIC |
                                                          PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_ADJUST_LATENCY);
        // The wait is skipped if the connect call fails; the state check below reports both cases.
        if (pa_stream_connect_record(s.stream, source.c_str(), &attributes, flags) == 0)
            waitFor(
                s, [&] { return pa_stream_get_state(s.stream) == PA_STREAM_READY; },
                [&] { return !PA_STREAM_IS_GOOD(pa_stream_get_state(s.stream)); });
        if (pa_stream_get_state(s.stream) != PA_STREAM_READY)
            s.error = "cannot record " + source + ": " + pa_strerror(pa_context_errno(s.context));
    } else {
        s.error = "cannot connect to " + server + ": " + pa_strerror(pa_context_errno(s.context));
    }
    pa_threaded_mainloop_unlock(s.loop);
}

PulseRecorder::~PulseRecorder() {
    State& s = *state_;
    if (s.loop == nullptr) return;
    // Stopping joins the loop's thread, so no callback can run while the stream and context are
    // released.
    pa_threaded_mainloop_stop(s.loop);
    if (s.stream != nullptr) pa_stream_unref(s.stream);
    pa_context_disconnect(s.context);
    pa_context_unref(s.context);
    pa_threaded_mainloop_free(s.loop);
}

bool PulseRecorder::ok() const { return state_->error.empty(); }
std::string PulseRecorder::error() const { return state_->error; }

// onRead may be appending on the loop's thread at the same time, so the size is read under the
// lock.
double PulseRecorder::recordedSeconds() const {
    pa_threaded_mainloop_lock(state_->loop);
    const double seconds = static_cast<double>(state_->samples.size() / 2) / state_->rate;
    pa_threaded_mainloop_unlock(state_->loop);
    return seconds;
}

Recording PulseRecorder::finish() {
    State& s = *state_;
    // The stream is disconnected under the lock and the loop is then stopped; after that, State is
    // read without locking.
    pa_threaded_mainloop_lock(s.loop);
    if (s.stream != nullptr) pa_stream_disconnect(s.stream);
    pa_threaded_mainloop_unlock(s.loop);
    pa_threaded_mainloop_stop(s.loop);

    Recording r;
    r.rate = s.rate;
    r.gaps = s.gaps;
    r.mono.resize(s.samples.size() / 2);
    for (std::size_t i = 0; i < r.mono.size(); ++i)
        r.mono[i] = (static_cast<float>(s.samples[2 * i]) + static_cast<float>(s.samples[2 * i + 1])) / 65536.0f;
    // The origin stays empty when no callback ever got a latency report.
    if (!s.origins.empty()) r.originSeconds = median(s.origins);
    if (!s.latencies.empty()) r.latencySeconds = median(s.latencies);
    return r;
}

}  // namespace orvane::sound
