/*
 * Reads the monotonic clock as 100 ns ticks, gives raw-clock seconds for logs and sleeps for whole
 * milliseconds.
 */
#include "platform/counter.h"

#include <cerrno>
#include <ctime>

namespace orvane::platform {

std::uint64_t counterFrequency() { return COUNTER_FREQUENCY; }

std::uint64_t readCounter() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // For example, 3 s and 250 ns give 30,000,002 ticks.
    return static_cast<std::uint64_t>(ts.tv_sec) * COUNTER_FREQUENCY +
           static_cast<std::uint64_t>(ts.tv_nsec) / 100;  // 100 ns per tick
}

double timestampSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_RAW, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void sleepMilliseconds(unsigned milliseconds) {
    // nanosleep writes the unslept time back into left, so each retry sleeps only the remainder.
    timespec left{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1'000'000};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {  // interrupted by a signal: sleep the rest
    }
}

}  // namespace orvane::platform
