// Finding a known piece of music in a recording by its loudness envelope: where it starts, how
// alike the two are, and how far the recording drifts from the original over a span. Used by the
// sound tests on what a sound server received; tested on synthetic signals with known offsets.
//
// Samples are mono floats (any scale: every comparison is a Pearson correlation, so volume does
// not matter) at one rate shared by both signals. The envelope is the RMS of a window of samples
// taken every `hop` samples; the window is long enough (10 ms) that the RMS follows the loudness
// rather than the waveform of low notes, and offsets are found to a fraction of a hop by fitting
// a parabola through the correlation peak.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace orvane::sound {

// RMS of the `window` samples from every multiple of `hop` on (while a whole window fits).
std::vector<double> envelope(std::span<const float> samples, std::size_t hop, std::size_t window);

// Pearson correlation of two equally long series; 0 when either is constant or empty.
double pearson(std::span<const double> a, std::span<const double> b);

struct Match {
    double lag = 0;          // reference[i] lines up with recording[i + lag] (in envelope steps)
    double correlation = 0;  // Pearson correlation at the best whole lag
};

// The lag in [minLag, maxLag] (clamped to where `reference` lies wholly inside `recording`)
// with the highest correlation, refined between blocks. No lag fits: correlation 0.
Match bestMatch(std::span<const double> reference, std::span<const double> recording, long minLag, long maxLag);

struct Alignment {
    double offsetSeconds = 0;  // the reference's first sample lies this far into the recording
    double correlation = 0;    // of the envelopes over the whole span at that offset
    // Consecutive segments of the span are each matched on their own near the whole span's
    // offset: a clock running at another rate shows as a steady slope of their offsets, a gap or
    // a skip as a step.
    double driftSeconds = 0;             // the least-squares slope of the segment offsets times the span
    double spreadSeconds = 0;            // the largest minus the smallest segment offset
    std::vector<double> segmentOffsets;  // seconds, one per segment, in order
};

struct AlignmentOptions {
    int rate = 44100;             // samples per second of both signals
    std::size_t hop = 88;         // envelope step, samples (2 ms at 44.1 kHz)
    std::size_t window = 441;     // envelope window, samples (10 ms at 44.1 kHz)
    double spanSeconds = 20;      // how much of the reference, from its start, is compared
    double segmentSeconds = 2.5;  // drift: the span is matched in segments this long
    double segmentSearch = 0.25;  // drift: seconds each segment is searched either side
};

// Finds the first `spanSeconds` of `reference` anywhere in `recording`. A recording too short to
// hold the span gives correlation 0.
Alignment alignRecording(std::span<const float> reference, std::span<const float> recording,
                         const AlignmentOptions& options = {});

}  // namespace orvane::sound
