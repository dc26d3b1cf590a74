// The counter and the sleep on Windows: the performance counter at whatever rate the system
// gives it (10 MHz on current systems).
#include "platform/counter.h"

#include <windows.h>

namespace orvane::platform {

std::uint64_t counterFrequency() {
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    return static_cast<std::uint64_t>(frequency.QuadPart);
}

std::uint64_t readCounter() {
    LARGE_INTEGER count{};
    QueryPerformanceCounter(&count);
    return static_cast<std::uint64_t>(count.QuadPart);
}

double timestampSeconds() {
    const std::uint64_t frequency = counterFrequency(), count = readCounter();
    if (frequency == 0) return 0.0;
    // Whole seconds and the rest apart, so a large count keeps its sub-microsecond digits.
    return static_cast<double>(count / frequency) + static_cast<double>(count % frequency) / frequency;
}

void sleepMilliseconds(unsigned milliseconds) { Sleep(milliseconds); }

}  // namespace orvane::platform
