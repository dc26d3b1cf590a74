// The high-resolution counter (and a plain sleep): a monotonic count that ticks at COUNTER_FREQUENCY per second,
// the rate the usual desktop performance counter has, so the clock's arithmetic sees the
// same numbers it would there.
#pragma once

#include <cstdint>

namespace orvane::platform {

inline constexpr std::uint64_t COUNTER_FREQUENCY = 10'000'000;  // ticks per second

std::uint64_t counterFrequency();
std::uint64_t readCounter();

// Seconds on the host's raw monotonic clock, for timing logs that a test compares with its own
// readings of that clock in another process. Linux: CLOCK_MONOTONIC_RAW (not the counter's
// CLOCK_MONOTONIC, which NTP slews and which stood 194 ms apart from it on one test machine).
// Windows: the performance counter in seconds; Wine takes that from CLOCK_MONOTONIC_RAW too
// (measured: within 0.1 ms of a Linux reading), so the logs of both builds compare.
double timestampSeconds();

// Suspends the calling thread for about `milliseconds` (at least that long).
void sleepMilliseconds(unsigned milliseconds);

}  // namespace orvane::platform
