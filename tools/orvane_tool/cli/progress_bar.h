// A one-line progress bar on stderr for long work: done/total, rate per second and time left.
// Redrawn at most ten times a second; finish() ends the line.
#pragma once

#include <chrono>
#include <iosfwd>
#include <string>

namespace orvane::tool {

class ProgressBar {
public:
    ProgressBar(std::ostream& out, std::string what, long total, std::string unit);
    void update(long done);
    void finish();

private:
    std::ostream& out_;
    std::string what_, unit_;
    long total_;
    std::chrono::steady_clock::time_point start_, lastDraw_;
    bool drawn_ = false;
};

}  // namespace orvane::tool
