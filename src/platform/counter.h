// The high-resolution counter (and a plain sleep): a monotonic count that ticks at COUNTER_FREQUENCY per second,
// the rate the usual desktop performance counter has, so the clock's arithmetic sees the
// same numbers it would there.
#pragma once

#include <cstdint>

namespace orvane::platform {

inline constexpr std::uint64_t COUNTER_FREQUENCY = 10'000'000;  // ticks per second

std::uint64_t counterFrequency();
std::uint64_t readCounter();

// Suspends the calling thread for about `milliseconds` (at least that long).
void sleepMilliseconds(unsigned milliseconds);

}  // namespace orvane::platform
