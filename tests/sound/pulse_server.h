// A private PulseAudio daemon for the sound tests: its own runtime and home folders in a fresh
// temporary directory, a socket of its own (anonymous clients allowed) and one null sink as its
// only output, so nothing reaches a sound card or the system's daemon and what is played can be
// recorded from the sink's monitor. Started by the constructor, ended by the destructor.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace orvane::sound {

class PulseServer {
public:
    static constexpr const char* SINK = "orvane_null";
    static constexpr const char* MONITOR = "orvane_null.monitor";

    PulseServer();  // starts the daemon and waits (up to 10 s) until it answers; check ok()
    ~PulseServer();
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    bool ok() const { return ready_; }
    const std::string& error() const { return error_; }                 // why not ok()
    std::string address() const { return "unix:" + dir_ + "/socket"; }  // a PULSE_SERVER value
    // What a client program's environment needs to reach this daemon and no other.
    std::vector<std::string> clientEnvironment() const;

private:
    std::string dir_;
    pid_t pid_ = -1;
    bool ready_ = false;
    std::string error_;
};

}  // namespace orvane::sound
