// INT, TERM and HUP for orvane-tool: every command stops at once, ends the child processes it
// registered (ffmpeg, which runs in its own process group and would otherwise go on writing,
// even create, its temporary output after the tool is gone), removes the temporary files it
// registered, and ends by the signal (status 128+N in a shell), as `timeout` and shells
// expect. A command that gives Ctrl-C a meaning of its own (capture: keep what was captured)
// installs its own handler for the length of that work and restores this one after.
//
// The registry holds pointers, not copies: a path must stay alive and unchanged while it is
// registered. Its size is fixed so the handler touches no allocator; a path registered beyond
// it is not removed by a signal (the caller's own clean-up still removes it).
#pragma once

#include <sys/types.h>

#include <atomic>

namespace orvane::tool {

inline constexpr int TEMPORARY_FILE_SLOTS = 1024;

// Installs the handlers (once, from main; tests running commands in-process leave them out).
void installInterruptHandlers();

// False when the registry is full.
bool registerTemporaryFile(const char* path);
void unregisterTemporaryFile(const char* path);

// A staging directory (staged_directory.h) at `path`, open as `fd`, whose files are named by
// their number: 0, 1, ... up to *count - 1. A signal removes those files, then the directory.
// False when the registry is full.
bool registerStagingDirectory(const char* path, int fd, const std::atomic<long>* count);
void unregisterStagingDirectory(const char* path);

// Child processes a signal kills (SIGKILL) and reaps before the temporary files are removed.
// False when the registry is full; unregister once the child has been waited for.
bool registerChildProcess(pid_t pid);
void unregisterChildProcess(pid_t pid);

}  // namespace orvane::tool
