// TEX_CLOUDS: six octaves of bilinear value noise, all read from one random lattice at
// different zooms about the centre, drawn into the generator layer as opaque-alpha grey.
//
// Lattice: cloudTable entry i (i = 0 .. workPixels - 1, in order) = (trunc(r * 256) + 47) & 255
// with r the next textureRandom(); so every clouds operation advances the texture random
// sequence by workPixels draws, and its lattice depends on every earlier clouds operation.
//
// Pixel (x, y), with s = trunc(p0) (0 counts as 1) and half = W / 2, for k = 1, 2, 4, ..., 32:
//   z  = float(k s / 64)                      fx = float((x - half) / z + half), fy likewise
//   ix = trunc(fx), tx = float(fx - ix)       iy, ty likewise
//   top    = trunc(float(T(iy W + ix) (1 - tx) + T(iy W + ix + 1) tx))
//   bottom = trunc(float(T((iy + 1) W + ix) (1 - tx) + T((iy + 1) W + ix + 1) tx))
//   v      = trunc(float(top (1 - ty) + bottom ty))
//   sum    = float(sum + v (k + 2) / 64)      (sum starts at 0.0f; weights 3..34 / 64)
// grey g = trunc(sum), lowered to 255 if above; word g << 24 | g << 16 | g << 8 | g.
// Arithmetic inside float(...) is double; "/ 64" is a floating division. The lattice is
// indexed linearly: the right neighbour of the last column is the first entry of the next row.
// For negative fx, trunc goes toward zero and tx lies in (-1, 0]: the octave extrapolates.
//
// Reads outside the table: an index j outside 0 .. workPixels - 1 reads 0. They happen with
// weight 0 at the last row when z is 1 (k s = 64), and with real weight whenever z < 1 (the
// octave then reaches beyond the lattice): those parts of such octaves come out darker. Bytes
// of cloudTable past workPixels (left by a larger texture's clouds) are never read.
//
// Speed without changing a byte: fx, ix, tx depend on x and the octave alone and are computed
// once per column; fy, iy, ty once per row and octave. Each octave runs across the whole row and
// adds into the row's sums, so every pixel still adds its octaves in the order k = 1 .. 32.
// top and bottom depend on the row only through iy: the rows that share a lattice row (about z
// of them) compute them once. The sum is added in float: |v (k + 2)| stays below 2^24, so
// v (k + 2) / 64 is exact as a float, and the float sum of two floats equals their double sum
// rounded to float (double carries more than 2 x 24 + 2 bits, so rounding twice never differs
// from rounding once).
#include <algorithm>
#include <array>
#include <cstdint>

#include "texture/texture_generator_math.h"
#include "texture/texture_ops.h"

namespace orvane {

using namespace generator;

namespace {

constexpr int CLOUD_OCTAVES = 6;  // k = 1 << octave
constexpr std::uint8_t CLOUD_LATTICE_OFFSET = 47;

// Where one coordinate of one octave falls on the lattice: its integer part (toward zero) and
// the fraction (in (-1, 1), negative left of 0).
struct LatticeCoordinate {
    std::int32_t cell;
    float fraction;
};

LatticeCoordinate latticeCoordinate(std::int32_t position, std::int32_t half, float zoom) {
    const auto f = static_cast<float>(static_cast<double>(position - half) / static_cast<double>(zoom) +
                                      static_cast<double>(half));
    const std::int32_t cell = truncToInt32(f);
    return {cell, static_cast<float>(static_cast<double>(f) - static_cast<double>(cell))};
}

// trunc(float(a (1 - t) + b t)), in double before the rounding to float.
std::int32_t lerpTrunc(std::int32_t a, std::int32_t b, float t) {
    const auto td = static_cast<double>(t);
    return truncToInt32(static_cast<float>(static_cast<double>(a) * (1.0 - td) + static_cast<double>(b) * td));
}

// The lattice as the octaves read it: T(j) is entry j, 0 outside the first workPixels entries
// (a negative j becomes a huge unsigned index).
struct CloudLattice {
    const std::uint8_t* table;
    std::uint32_t entries;
    std::int32_t W;

    std::int32_t operator()(std::int32_t j) const {
        return static_cast<std::uint32_t>(j) < entries ? table[static_cast<std::uint32_t>(j)] : 0;
    }
};

// One octave: its zoom and weight, where each column falls on the lattice, and the top and
// bottom values of the lattice row it read last (rows with the same iy share them).
struct CloudOctave {
    float zoom = 1.0f;
    float weight = 0.0f;  // k + 2, in sixty-fourths
    std::array<LatticeCoordinate, MAX_TEXTURE_SIZE> columns;
    bool rowValid = false;
    std::int32_t rowStart = 0;  // iy * W of top and bottom
    std::array<std::int32_t, MAX_TEXTURE_SIZE> top, bottom;
};

void fillLattice(TextureWork& work) {
    for (std::int32_t i = 0; i < work.workPixels; ++i) {
        const std::int32_t r = truncDoubleToInt32(textureRandom() * 256.0);
        work.cloudTable[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((r + CLOUD_LATTICE_OFFSET) & 255);
    }
}

void setUpOctave(CloudOctave& octave, int k, std::int32_t s, std::int32_t W) {
    octave.zoom = static_cast<float>(static_cast<double>(k) * s / 64.0);  // k s exact in double
    octave.weight = static_cast<float>(k + 2);
    for (std::int32_t x = 0; x < W; ++x)
        octave.columns[static_cast<std::size_t>(x)] = latticeCoordinate(x, W / 2, octave.zoom);
    octave.rowValid = false;
}

// Adds the octave's term of row y to the row's sums (W floats).
void addOctaveRow(CloudOctave& octave, const CloudLattice& T, std::int32_t y, float* sums) {
    const std::int32_t W = T.W;
    const LatticeCoordinate r = latticeCoordinate(y, W / 2, octave.zoom);
    const std::int32_t rowStart = r.cell * W;  // |iy| <= 64 W + W: no overflow
    if (!octave.rowValid || octave.rowStart != rowStart) {
        for (std::int32_t x = 0; x < W; ++x) {
            const LatticeCoordinate& c = octave.columns[static_cast<std::size_t>(x)];
            const std::int32_t j = rowStart + c.cell;
            octave.top[static_cast<std::size_t>(x)] = lerpTrunc(T(j), T(j + 1), c.fraction);
            octave.bottom[static_cast<std::size_t>(x)] = lerpTrunc(T(j + W), T(j + W + 1), c.fraction);
        }
        octave.rowValid = true;
        octave.rowStart = rowStart;
    }
    for (std::int32_t x = 0; x < W; ++x) {
        const auto i = static_cast<std::size_t>(x);
        const std::int32_t v = lerpTrunc(octave.top[i], octave.bottom[i], r.fraction);
        sums[i] += static_cast<float>(v) * octave.weight / 64.0f;  // float: see the top of the file
    }
}

}  // namespace

void generateClouds(TexturePixels target, const Operation& op) {
    TextureWork& work = textureWork();
    if (!layerFits(target, work)) return;
    constexpr OpParams P = opParams(TEXTURE_OPS, TEX_CLOUDS);
    std::int32_t s = intParam(op, P["zoom"]);
    if (s == 0) s = 1;
    fillLattice(work);

    const std::int32_t W = work.workSize;
    const CloudLattice lattice{work.cloudTable.data(), static_cast<std::uint32_t>(work.workPixels), W};
    std::array<CloudOctave, CLOUD_OCTAVES> octaves;  // k = 1, 2, 4, ..., 32
    for (int o = 0; o < CLOUD_OCTAVES; ++o) setUpOctave(octaves[static_cast<std::size_t>(o)], 1 << o, s, W);

    std::array<float, MAX_TEXTURE_SIZE> sums;
    for (std::int32_t y = 0; y < W; ++y) {
        std::fill_n(sums.begin(), W, 0.0f);
        for (CloudOctave& octave : octaves) addOctaveRow(octave, lattice, y, sums.data());
        std::uint32_t* row = target.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(W);
        for (std::int32_t x = 0; x < W; ++x) {
            const std::int32_t g = std::min(truncToInt32(sums[static_cast<std::size_t>(x)]), 255);
            row[x] = packArgb(g, g, g, g);
        }
    }
}

}  // namespace orvane
