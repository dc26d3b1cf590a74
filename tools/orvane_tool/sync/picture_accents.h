// Picture accents: the frames a viewer sees as a hit. An accent is a frame whose change of
// brightness from the previous frame is a local peak and stands out from the frames around it:
// at least `ratio` times the median change of its neighbourhood (`neighbourhood` seconds on
// each side) and at least `margin` above that median. Steady motion changes every frame by a
// similar amount and gives none; a flash, a cut or a jump on one frame gives one.
//
// Changes are mean absolute differences of luma (Y' = 0.299 R + 0.587 G + 0.114 B, the weights
// of standard-definition video) over all pixels, in 255ths of full brightness: 0 for equal
// frames, 255 for black to white.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace orvane::tool {

struct AccentRules {
    double neighbourhood = 0.5;  // seconds on each side of a frame whose changes give its median
    double ratio = 3.0;          // the change is at least this many times the median
    double margin = 4.0;         // and at least this much above it, 255ths of full brightness
};

struct Accent {
    std::size_t index;  // position in the series of changes
    double change;      // its change, 255ths
    double median;      // the median change of its neighbourhood (itself included), 255ths
};

// The mean absolute luma change between two frames of equal size, RGBA bytes (alpha ignored),
// in 255ths; 0 for frames of no pixels.
double lumaChange(std::span<const std::uint8_t> previous, std::span<const std::uint8_t> current);

// The accents of a series of per-frame changes taken at `fps` frames per second (changes[i]
// is frame i's change from frame i - 1). The neighbourhood is the frames within
// round(neighbourhood x fps) of a frame, cut short at the ends of the series. A local peak is
// above the previous change and not below the next, so a plateau of equal changes counts once,
// at its start; the first and last frames miss the neighbour they do not have.
std::vector<Accent> findAccents(std::span<const double> changes, double fps, const AccentRules& rules = {});

}  // namespace orvane::tool
