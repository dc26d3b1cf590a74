/*
 * Turns the pen moves of an outline walk into polygons. moveTo opens a contour, and lineTo appends
 * a corner and moves the pen. conicTo and cubicTo sample their curve at even parameter steps
 * through lineTo, with segmentsFor choosing the step count. tidyContours then cleans and orients
 * the result.
 */
#include "platform/outline_flattening.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orvane::platform {
namespace {

// The Western Windows code page's characters 0x80-0x9F; 0 where it assigns none.
constexpr std::array<std::uint16_t, 32> WINDOWS_WESTERN_80_9F = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Chords per curve from the curve's second derivative: a chord over a parameter step h strays
// at most h^2/8 * max|B''| from the curve, so n steps keep within max|B''| / (8 n^2).
int segmentsFor(double maxSecondDerivative, double deviation) {
    // Example: max|B''| = 2 and deviation 0.001 give sqrt(2 / 0.008) = 15.8, so 16 chords; a
    // straight curve (0) gives 0, which the clamp raises to 1.
    const double n = std::ceil(std::sqrt(maxSecondDerivative / (8.0 * deviation)));
    // The cap is applied while still a double, so a huge bend never reaches the int cast out of
    // range.
    return std::clamp(static_cast<int>(std::min(n, 256.0)), 1, 256);
}

bool samePoint(OutlinePoint a, OutlinePoint b) { return a.x == b.x && a.y == b.y; }

}  // namespace

std::uint32_t westernCodePageToUnicode(int code) {
    // Only 0x80-0x9F differ from their own value; 0x85, for example, reads entry 5.
    if (code >= 0x80 && code <= 0x9F) return WINDOWS_WESTERN_80_9F[static_cast<std::size_t>(code - 0x80)];
    return static_cast<std::uint32_t>(code);
}

void Flattener::moveTo(double x, double y) {
    contours.emplace_back();
    lineTo(x, y);
}

void Flattener::lineTo(double x, double y) {
    // Needs a contour opened by moveTo first: back() on an empty vector is undefined.
    contours.back().push_back({static_cast<float>(x), static_cast<float>(y)});
    penX = x;
    penY = y;
}

void Flattener::conicTo(double x1, double y1, double x2, double y2) {
    const double x0 = penX, y0 = penY;
    // A quadratic's second derivative is the constant 2(P0 - 2P1 + P2).
    const int n = segmentsFor(2.0 * std::hypot(x0 - 2 * x1 + x2, y0 - 2 * y1 + y2), deviation);
    // Starts at 1 because the pen point is already stored; i = n gives t = 1, landing exactly on
    // the end point.
    for (int i = 1; i <= n; ++i) {
        const double t = static_cast<double>(i) / n, s = 1.0 - t;
        lineTo(s * s * x0 + 2 * s * t * x1 + t * t * x2, s * s * y0 + 2 * s * t * y1 + t * t * y2);
    }
}

void Flattener::cubicTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    const double x0 = penX, y0 = penY;
    // The cubic's second derivative is 6 times a blend, linear in t, of these two differences, so
    // its size never exceeds 6 times the larger.
    const double bend =
        std::max(std::hypot(x0 - 2 * x1 + x2, y0 - 2 * y1 + y2), std::hypot(x1 - 2 * x2 + x3, y1 - 2 * y2 + y3));
    const int n = segmentsFor(6.0 * bend, deviation);
    for (int i = 1; i <= n; ++i) {
        const double t = static_cast<double>(i) / n, s = 1.0 - t;
        const double a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, d = t * t * t;
        lineTo(a * x0 + b * x1 + c * x2 + d * x3, a * y0 + b * y1 + c * y2 + d * y3);
    }
}

void tidyContours(std::vector<std::vector<OutlinePoint>>& contours, bool filledOnRight) {
    for (std::vector<OutlinePoint>& contour : contours) {
        contour.erase(std::unique(contour.begin(), contour.end(), samePoint), contour.end());
        while (contour.size() > 1 && samePoint(contour.front(), contour.back())) contour.pop_back();
        if (filledOnRight) std::reverse(contour.begin(), contour.end());
    }
    // Fewer than three corners enclose no area.
    std::erase_if(contours, [](const std::vector<OutlinePoint>& c) { return c.size() < 3; });
}

}  // namespace orvane::platform
