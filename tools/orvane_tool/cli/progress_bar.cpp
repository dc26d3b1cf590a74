/*
 * ProgressBar rewrites a single line with a carriage return on each update. Redraws are throttled
 * by lastDraw_, and the rate is measured from construction. finish writes the newline only when
 * something was drawn.
 */
#include "orvane_tool/cli/progress_bar.h"

#include <cstdio>
#include <ostream>

namespace orvane::tool {

ProgressBar::ProgressBar(std::ostream& out, std::string what, long total, std::string unit)
    : out_(out),
      what_(std::move(what)),
      unit_(std::move(unit)),
      total_(total),
      start_(std::chrono::steady_clock::now()) {}

void ProgressBar::update(long done) {
    const auto now = std::chrono::steady_clock::now();
    // Redraws within 100 ms are skipped unless done has reached total, so the final count is
    // always shown.
    if (drawn_ && now - lastDraw_ < std::chrono::milliseconds(100) && done < total_) return;
    lastDraw_ = now;
    drawn_ = true;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const double rate = seconds > 0.0 ? static_cast<double>(done) / seconds : 0.0;
    const double left = rate > 0.0 ? static_cast<double>(total_ - done) / rate : 0.0;
    constexpr int WIDTH = 30;
    // Example: with total 200 and done 50, the bar has 30*50/200 = 7 '#'. A total of 0 gives a
    // full bar.
    const int filled = total_ > 0 ? static_cast<int>(WIDTH * done / total_) : WIDTH;
    char line[200];
    std::snprintf(line, sizeof line, "\r%s [%-*s] %ld/%ld %s, %.1f/s, %.0f s left ", what_.c_str(), WIDTH,
                  std::string(static_cast<std::size_t>(filled), '#').c_str(), done, total_, unit_.c_str(), rate, left);
    out_ << line << std::flush;
}

void ProgressBar::finish() {
    if (drawn_) out_ << '\n' << std::flush;
    drawn_ = false;
}

}  // namespace orvane::tool
