// Records a PulseAudio source (a sink's monitor) into memory, with the time each recorded sample
// was heard on the host's raw monotonic clock (CLOCK_MONOTONIC_RAW), so a recording can be
// compared with a time another process logged.
//
// Timing: after each block read, the server's latency report for the stream tells how long ago
// the next sample to be read was heard (for a monitor the report is negative: the sink's monitor
// passes samples on as soon as they are rendered, before the sink plays them, and the report
// counts that). origin = now - latency - (samples read so far) / rate is then the time of the
// first sample; the median over all blocks evens out scheduling delays.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvane::sound {

// Now on CLOCK_MONOTONIC_RAW, in seconds: the clock recordings are stamped with.
double rawClockSeconds();

struct Recording {
    int rate = 0;
    std::vector<float> mono;              // the channels averaged, full scale 1
    std::optional<double> originSeconds;  // CLOCK_MONOTONIC_RAW time of mono[0], when measured
    std::size_t gaps = 0;                 // samples the server reported lost (holes, filled with zeros)
    double latencySeconds = 0;            // the median latency report (negative: ahead of hearing)
};

class PulseRecorder {
public:
    // Starts recording `source` of the daemon at `server` (a PULSE_SERVER value), 16-bit stereo at
    // `rate`, in blocks of about 10 ms; check ok().
    PulseRecorder(const std::string& server, const std::string& source, int rate = 44100);
    ~PulseRecorder();
    PulseRecorder(const PulseRecorder&) = delete;
    PulseRecorder& operator=(const PulseRecorder&) = delete;

    bool ok() const;
    std::string error() const;
    double recordedSeconds() const;  // so far
    Recording finish();              // stops recording and hands over what was recorded

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace orvane::sound
