#include "platform/counter.h"

#include <ctime>

namespace orvane::platform {

std::uint64_t counterFrequency() { return COUNTER_FREQUENCY; }

std::uint64_t readCounter() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * COUNTER_FREQUENCY +
           static_cast<std::uint64_t>(ts.tv_nsec) / 100;  // 100 ns per tick
}

}  // namespace orvane::platform
