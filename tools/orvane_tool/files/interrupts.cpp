/*
 * Keeps three fixed-size tables of atomics that a signal handler can read without locks or
 * allocation: temporary file paths, child process ids and staging directories. Registering claims
 * an empty slot by compare-and-swap, and unregistering swaps the value back to empty, so a null
 * path or a zero pid marks a free slot. onSignal kills and reaps the children, unlinks the
 * temporary files, and empties and removes the staging directories. It then restores the default
 * action and raises the signal again.
 */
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

// path is claimed first and fd and count are stored after it. A signal in between sees fd -1 and
// only tries rmdir, which fails while files remain in the directory.
struct StagingSlot {
    std::atomic<const char*> path{nullptr};
    std::atomic<int> fd{-1};
    std::atomic<const std::atomic<long>*> count{nullptr};
};
constexpr int STAGING_DIRECTORY_SLOTS = 4;
std::array<StagingSlot, STAGING_DIRECTORY_SLOTS> stagingDirectories{};

constexpr int HANDLED_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

// The decimal digits of `n` (>= 0) and a zero byte into `text`, without the allocator.
void formatNumber(long n, char (&text)[24]) {
    char digits[24];
    int length = 0;
    // A do-while, so 0 still gives "0". Digits come out lowest first and are reversed: 305 is
    // collected as 5, 0, 3.
    do {
        digits[length++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    for (int i = 0; i < length; ++i) text[i] = digits[length - 1 - i];
    text[length] = '\0';
}

void removeStagingDirectory(const StagingSlot& slot) {
    const char* path = slot.path.load();
    const std::atomic<long>* count = slot.count.load();
    const int fd = slot.fd.load();
    if (path == nullptr) return;
    if (count != nullptr && fd >= 0)
        for (long i = 0, n = count->load(); i < n; ++i) {
            char name[24];
            formatNumber(i, name);
            unlinkat(fd, name, 0);
        }
    rmdir(path);
}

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
        // Only the first slot holding exactly `value` is emptied; a value that was never
        // registered changes nothing.
        if (slot.compare_exchange_strong(expected, T{})) return;
    }
}

// Async-signal-safe: atomic loads, kill, waitpid, unlink, unlinkat, rmdir, sigaction and raise
// only. The children
// go first, so none of them can create a temporary file after it was removed.
void onSignal(int signal) {
    for (auto& slot : childProcesses)
        if (const pid_t pid = slot.load(); pid > 0) {
            kill(pid, SIGKILL);
            // Waiting makes sure each child has ended, not merely been signalled, before the
            // unlinks below.
            waitpid(pid, nullptr, 0);
        }
    for (auto& slot : temporaryFiles)
        if (const char* path = slot.load()) unlink(path);
    for (const StagingSlot& slot : stagingDirectories) removeStagingDirectory(slot);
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

bool registerStagingDirectory(const char* path, int fd, const std::atomic<long>* count) {
    for (StagingSlot& slot : stagingDirectories) {
        const char* empty = nullptr;
        if (!slot.path.compare_exchange_strong(empty, path)) continue;
        slot.fd = fd;
        slot.count = count;
        return true;
    }
    return false;
}

void unregisterStagingDirectory(const char* path) {
    for (StagingSlot& slot : stagingDirectories) {
        if (slot.path.load() != path) continue;
        slot.count = nullptr;
        slot.fd = -1;
        // path is cleared last, after fd and count, so a signal arriving midway at most tries
        // rmdir on the directory.
        slot.path = nullptr;
        return;
    }
}

bool registerChildProcess(pid_t pid) { return claimSlot(childProcesses, pid); }
void unregisterChildProcess(pid_t pid) { releaseSlot(childProcesses, pid); }

}  // namespace orvane::tool
