/*
 * Locates a reference signal in a recording by comparing their RMS loudness envelopes. envelope
 * turns samples into one RMS value per hop. bestMatch slides the reference envelope along the
 * recording's, scoring each lag by Pearson correlation using prefix sums, then refines the best
 * lag with a parabola. alignRecording matches the whole span once, then matches each segment near
 * that lag, and reports the spread and fitted slope of the segment offsets.
 */
#include "sound/envelope_match.h"

#include <algorithm>
#include <cmath>

namespace orvane::sound {
namespace {

// Running sums of a series and of its squares: the mean and spread of any window in O(1).
struct PrefixSums {
    // Both start at 0, so sum[j] - sum[i] is the total of x[i..j), and each vector is one longer
    // than x.
    std::vector<double> sum{0}, squares{0};
    explicit PrefixSums(std::span<const double> x) {
        for (double v : x) {
            sum.push_back(sum.back() + v);
            squares.push_back(squares.back() + v * v);
        }
    }
};

// Pearson correlation of `a` with the window of `b` starting at `start`, with b's sums given.
double windowCorrelation(std::span<const double> a, double aMean, double aSpread, std::span<const double> b,
                         const PrefixSums& bSums, std::size_t start) {
    const std::size_t n = a.size();
    const double bMean = (bSums.sum[start + n] - bSums.sum[start]) / n;
    // bSpread is the sum of squared deviations, sum of b squared minus n times mean squared. The
    // cross term below needs no centred b, since the deviations of a add up to zero.
    const double bSpread = (bSums.squares[start + n] - bSums.squares[start]) - n * bMean * bMean;
    if (aSpread <= 0 || bSpread <= 0) return 0;
    double cross = 0;
    for (std::size_t i = 0; i < n; ++i) cross += (a[i] - aMean) * b[start + i];
    return cross / std::sqrt(aSpread * bSpread);
}

// The vertex of the parabola through three equally spaced values, relative to the middle one.
double peakShift(double before, double at, double after) {
    const double curve = before - 2 * at + after;
    // A negative curve means the middle value is a peak; otherwise there is no shift. Example:
    // 0.5, 1, 0.7 give curve -0.8 and shift 0.5 * -0.2 / -0.8 = +0.125, toward the larger
    // neighbour, clamped to half a step.
    return curve < 0 ? std::clamp(0.5 * (before - after) / curve, -0.5, 0.5) : 0.0;
}

}  // namespace

std::vector<double> envelope(std::span<const float> samples, std::size_t hop, std::size_t window) {
    std::vector<double> out;
    // A hop of 0 would never advance the loop below and a window of 0 would divide by zero.
    if (hop == 0 || window == 0) return out;
    std::vector<double> energy{0};  // running sum of squares
    for (float s : samples) energy.push_back(energy.back() + double(s) * s);
    // For 1000 samples, hop 88 and window 441, the windows start at 0, 88, ..., 528, which gives 7
    // values.
    for (std::size_t start = 0; start + window <= samples.size(); start += hop)
        out.push_back(std::sqrt(std::max(0.0, energy[start + window] - energy[start]) / window));
    return out;
}

double pearson(std::span<const double> a, std::span<const double> b) {
    if (a.empty() || a.size() != b.size()) return 0;
    const PrefixSums as(a), bs(b);
    const double mean = as.sum.back() / a.size();
    return windowCorrelation(a, mean, as.squares.back() - a.size() * mean * mean, b, bs, 0);
}

Match bestMatch(std::span<const double> reference, std::span<const double> recording, long minLag, long maxLag) {
    // last is the largest lag at which the whole reference fits. It is negative when the recording
    // is shorter, so minLag > maxLag and the empty Match is returned.
    const long n = static_cast<long>(reference.size()), last = static_cast<long>(recording.size()) - n;
    minLag = std::max(minLag, 0L);
    maxLag = std::min(maxLag, last);
    if (n == 0 || minLag > maxLag) return {};
    const PrefixSums refSums(reference), recSums(recording);
    const double mean = refSums.sum.back() / n, spread = refSums.squares.back() - n * mean * mean;
    auto at = [&](long lag) {
        return windowCorrelation(reference, mean, spread, recording, recSums, static_cast<std::size_t>(lag));
    };
    Match best{double(minLag), at(minLag)};
    for (long lag = minLag + 1; lag <= maxLag; ++lag)
        if (const double c = at(lag); c > best.correlation) best = {double(lag), c};
    const long peak = static_cast<long>(best.lag);
    // Refinement needs both neighbours inside the recording, even when one lies outside [minLag,
    // maxLag].
    if (peak > 0 && peak < last) best.lag += peakShift(at(peak - 1), best.correlation, at(peak + 1));
    return best;
}

Alignment alignRecording(std::span<const float> reference, std::span<const float> recording,
                         const AlignmentOptions& options) {
    const double blockSeconds = double(options.hop) / options.rate;
    const std::vector<double> ref = envelope(reference, options.hop, options.window),
                              rec = envelope(recording, options.hop, options.window);
    const std::size_t span = std::min(ref.size(), static_cast<std::size_t>(options.spanSeconds / blockSeconds));
    const std::span<const double> refSpan(ref.data(), span);
    const Match whole = bestMatch(refSpan, rec, 0, static_cast<long>(rec.size()));
    Alignment result;
    result.offsetSeconds = whole.lag * blockSeconds;
    result.correlation = whole.correlation;
    if (whole.correlation <= 0) return result;

    // With the defaults, one envelope step is 88/44100 s. The span is then 10022 steps, a segment
    // 1252 and the search 125 either side, giving 8 segments.
    const auto segment = static_cast<std::size_t>(options.segmentSeconds / blockSeconds);
    const auto search = static_cast<long>(options.segmentSearch / blockSeconds);
    const long centre = std::lround(whole.lag);
    for (std::size_t start = 0; segment > 0 && start + segment <= span; start += segment) {
        const long from = centre + static_cast<long>(start) - search, to = centre + static_cast<long>(start) + search;
        const Match part = bestMatch(refSpan.subspan(start, segment), rec, from, to);
        // Subtracting the segment's start turns its lag into an offset of the reference's start,
        // so without drift every segment gives the same offset.
        result.segmentOffsets.push_back((part.lag - double(start)) * blockSeconds);
    }
    const std::vector<double>& offsets = result.segmentOffsets;
    if (offsets.size() < 2) return result;
    const auto [low, high] = std::minmax_element(offsets.begin(), offsets.end());
    result.spreadSeconds = *high - *low;
    // Least squares over the segment numbers 0..k-1 (segments are equally spaced).
    const double k = double(offsets.size()), meanIndex = (k - 1) / 2;
    double meanOffset = 0, covariance = 0, variance = 0;
    for (double o : offsets) meanOffset += o / k;
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        covariance += (double(i) - meanIndex) * (offsets[i] - meanOffset);
        variance += (double(i) - meanIndex) * (double(i) - meanIndex);
    }
    // The slope per segment index, divided by the segment's seconds and multiplied by the span's
    // seconds, gives the drift. Offsets rising 1 ms per segment give about 1 / 2.498 * 19.999 = 8
    // ms. The sign is dropped.
    result.driftSeconds = std::abs(covariance / variance) / (double(segment) * blockSeconds) * span * blockSeconds;
    return result;
}

}  // namespace orvane::sound
