#include "orvane_tool/interrupts.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>

namespace orvane::tool {
namespace {

std::array<std::atomic<const char*>, TEMPORARY_FILE_SLOTS> temporaryFiles{};

constexpr int HANDLED_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

// Async-signal-safe: atomic loads, unlink, sigaction and raise only.
void onSignal(int signal) {
    for (auto& slot : temporaryFiles)
        if (const char* path = slot.load()) unlink(path);
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigaction(signal, &fallback, nullptr);
    raise(signal);  // pending until this handler returns, then ends the process by the signal
}

}  // namespace

void installInterruptHandlers() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (const int s : HANDLED_SIGNALS) sigaddset(&action.sa_mask, s);  // one clean-up at a time
    for (const int s : HANDLED_SIGNALS) {
        struct sigaction previous {};
        sigaction(s, nullptr, &previous);
        if (previous.sa_handler != SIG_IGN) sigaction(s, &action, nullptr);  // nohup stays in force
    }
}

bool registerTemporaryFile(const char* path) {
    for (auto& slot : temporaryFiles) {
        const char* empty = nullptr;
        if (slot.compare_exchange_strong(empty, path)) return true;
    }
    return false;
}

void unregisterTemporaryFile(const char* path) {
    for (auto& slot : temporaryFiles) {
        const char* expected = path;
        if (slot.compare_exchange_strong(expected, nullptr)) return;
    }
}

}  // namespace orvane::tool
