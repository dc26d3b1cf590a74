/*
 * Measures how much brightness changes from one frame to the next and picks out the frames whose
 * change is a local peak standing well above the median of its neighbourhood. lumaChange produces
 * one value per pair of frames; findAccents takes that series and, for each peak, copies its
 * window and takes the median.
 */
#include "orvane_tool/sync/picture_accents.h"

#include <algorithm>
#include <cmath>

namespace orvane::tool {
namespace {

// Luma in thousandths of a byte: 299 R + 587 G + 114 B, 0 to 255,000 (exact in integers).
std::int64_t luma1000(const std::uint8_t* rgba) { return 299 * rgba[0] + 587 * rgba[1] + 114 * rgba[2]; }

// The median of the values (the mean of the middle two for an even count); reorders them.
double median(std::vector<double>& values) {
    // nth_element puts the upper middle value at mid and only values not above it before mid. For
    // an even count, the lower middle is therefore the largest of the first mid values. For
    // example, {1,4,2,3} gives upper 3, lower 2 and a median of 2.5.
    const std::size_t mid = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid), values.end());
    const double upper = values[mid];
    if (values.size() % 2 == 1) return upper;
    const double lower = *std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid));
    return (lower + upper) / 2.0;
}

}  // namespace

double lumaChange(std::span<const std::uint8_t> previous, std::span<const std::uint8_t> current) {
    // Only pixels present in both spans are compared; trailing bytes that make up less than a
    // whole pixel are ignored.
    const std::size_t pixels = std::min(previous.size(), current.size()) / 4;
    if (pixels == 0) return 0.0;
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::int64_t d = luma1000(&current[i * 4]) - luma1000(&previous[i * 4]);
        sum += d < 0 ? -d : d;
    }
    // Dividing by 1000 undoes luma1000's scaling, so the result is back in 255ths.
    return static_cast<double>(sum) / (1000.0 * static_cast<double>(pixels));
}

std::vector<Accent> findAccents(std::span<const double> changes, double fps, const AccentRules& rules) {
    const std::size_t n = changes.size();
    // For example, 0.5 s at 30 fps reaches 15 frames on each side, a window of up to 31 changes.
    const auto reach = static_cast<std::size_t>(std::max(0.0, std::round(rules.neighbourhood * fps)));
    std::vector<Accent> accents;
    std::vector<double> window;
    for (std::size_t i = 0; i < n; ++i) {
        const double c = changes[i];
        // The negated comparisons also reject a NaN change, because every comparison with NaN is
        // false.
        if ((i > 0 && !(c > changes[i - 1])) || (i + 1 < n && !(c >= changes[i + 1]))) continue;
        const std::size_t from = i > reach ? i - reach : 0;
        const std::size_t to = std::min(n, i + reach + 1);
        window.assign(changes.begin() + static_cast<std::ptrdiff_t>(from),
                      changes.begin() + static_cast<std::ptrdiff_t>(to));
        const double m = median(window);
        // The window includes the peak itself, so the peak counts towards its own median.
        if (c >= rules.ratio * m && c - m >= rules.margin) accents.push_back({i, c, m});
    }
    return accents;
}

}  // namespace orvane::tool
