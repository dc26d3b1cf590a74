#include "orvane_tool/files/interrupts.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>

namespace orvane::tool {
namespace {

std::array<std::atomic<const char*>, TEMPORARY_FILE_SLOTS> temporaryFiles{};

constexpr int CHILD_PROCESS_SLOTS = 16;
std::array<std::atomic<pid_t>, CHILD_PROCESS_SLOTS> childProcesses{};

constexpr int HANDLED_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

template <typename T, std::size_t N>
bool claimSlot(std::array<std::atomic<T>, N>& slots, T value) {
    for (auto& slot : slots) {
        T empty{};
        if (slot.compare_exchange_strong(empty, value)) return true;
    }
    return false;
}

template <typename T, std::size_t N>
void releaseSlot(std::array<std::atomic<T>, N>& slots, T value) {
    for (auto& slot : slots) {
        T expected = value;
        if (slot.compare_exchange_strong(expected, T{})) return;
    }
}

// Async-signal-safe: atomic loads, kill, waitpid, unlink, sigaction and raise only. The children
// go first, so none of them can create a temporary file after it was removed.
void onSignal(int signal) {
    for (auto& slot : childProcesses)
        if (const pid_t pid = slot.load(); pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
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

bool registerTemporaryFile(const char* path) { return claimSlot(temporaryFiles, path); }
void unregisterTemporaryFile(const char* path) { releaseSlot(temporaryFiles, path); }

bool registerChildProcess(pid_t pid) { return claimSlot(childProcesses, pid); }
void unregisterChildProcess(pid_t pid) { releaseSlot(childProcesses, pid); }

}  // namespace orvane::tool
