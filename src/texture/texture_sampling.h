// Sampling a layer at a position given as two 32-bit floats in pixel units (x along a row,
// y to the next row), as the distortions do. Pixel words are 0xAARRGGBB and both samplers
// treat the four bytes alike, alpha included.
//
// - Nearest: the position is truncated toward zero; a pixel outside the layer follows the edge
//   mode of the operation (EDGE_WRAP, EDGE_CLAMP, EDGE_MIRROR, EDGE_ZERO).
// - Bilinear (the operation's OP_SMOOTH flag): the position is reduced to one tile, the four
//   neighbours wrap, and the weights are the fractions in 256ths; the edge mode is not used.
//
// Hot loops pick a sampler once with `withSampler` and hand it a row of positions at a time.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>

#include "scene/float_convert.h"
#include "texture/texture_ops.h"

namespace orvane {

namespace sampling {

// A W x W layer, W a power of two.
struct SampleGrid {
    const std::uint32_t* pixels;
    std::int32_t size;
    std::uint32_t mask;  // W - 1
    int shift;           // log2 W
    float invSize;       // 1 / W, exact: c x invSize is c / W to the last bit

    std::uint32_t at(std::int32_t x, std::int32_t y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)];
    }
};

inline SampleGrid sampleGrid(const std::uint32_t* pixels, std::int32_t size) {
    const auto w = static_cast<std::uint32_t>(size);
    return {pixels, size, w - 1, std::countr_zero(w), 1.0f / static_cast<float>(size)};
}

// ---- Nearest --------------------------------------------------------------------------------
// Each rule leaves a coordinate that is already inside 0..W - 1 unchanged, so the samplers apply
// it without testing first.

inline std::int32_t clampCoord(std::int32_t c, std::int32_t size) { return std::clamp(c, 0, size - 1); }

// |c|; beyond the edge, c modulo 2W folded back: -1 -> 1, W -> W - 1, 2W - 1 -> 0, 2W -> 0.
// |c| is taken unsigned so that INT32_MIN (a NaN or huge position) becomes 2^31, a multiple of
// 2W, and lands on 0 instead of outside the layer.
inline std::int32_t mirrorCoord(std::int32_t c, std::int32_t size) {
    std::uint32_t m = c < 0 ? 0u - static_cast<std::uint32_t>(c) : static_cast<std::uint32_t>(c);
    const auto w = static_cast<std::uint32_t>(size);
    if (m >= w) {
        m &= 2 * w - 1;
        if (m >= w) m = 2 * w - 1 - m;
    }
    return static_cast<std::int32_t>(m);
}

template <std::uint8_t EdgeMode>
struct NearestSampler {
    std::uint32_t operator()(const SampleGrid& grid, float x, float y) const {
        std::int32_t xi = truncToInt32(x);
        std::int32_t yi = truncToInt32(y);
        if constexpr (EdgeMode == EDGE_ZERO) {
            const auto w = static_cast<std::uint32_t>(grid.size);
            if (static_cast<std::uint32_t>(xi) >= w || static_cast<std::uint32_t>(yi) >= w) return 0;
        } else if constexpr (EdgeMode == EDGE_CLAMP) {
            xi = clampCoord(xi, grid.size);
            yi = clampCoord(yi, grid.size);
        } else if constexpr (EdgeMode == EDGE_MIRROR) {
            xi = mirrorCoord(xi, grid.size);
            yi = mirrorCoord(yi, grid.size);
        } else {  // EDGE_WRAP: modulo W, negative coordinates included
            xi = static_cast<std::int32_t>(static_cast<std::uint32_t>(xi) & grid.mask);
            yi = static_cast<std::int32_t>(static_cast<std::uint32_t>(yi) & grid.mask);
        }
        return grid.at(xi, yi);
    }
    // out[i] = the sample at (u[i], v[i]) for i below n.
    void row(const SampleGrid& grid, const float* u, const float* v, std::size_t n, std::uint32_t* out) const {
        for (std::size_t i = 0; i < n; ++i) out[i] = (*this)(grid, u[i], v[i]);
    }
};

// ---- Bilinear -------------------------------------------------------------------------------

// One coordinate reduced to the tile: the pixel, its wrapped right (or lower) neighbour and
// the fraction between them in 256ths (0..255).
struct TileCoord {
    std::uint32_t index;
    std::uint32_t next;
    std::uint32_t fraction;
};

// c' = c - trunc(c / W) x W, plus W when negative (rounded to a float, so a tiny negative c
// gives exactly W); pixel = trunc(c'), fraction = trunc((c' - pixel) x 256).
// c / W (taken as c x (1/W), the same to the last bit) is exact because W is a power of two,
// and so is c - trunc(c / W) x W in float: the remainder is smaller than c and a multiple of
// c's last bit. Beyond the 32-bit range the product is taken in double (exact too) instead of
// wrapping like a 32-bit product would. The pixel is wrapped with the mask, so c' = W (the
// rounding above) is pixel 0 of the same row or column; a NaN position is pixel 0, fraction 0.
inline TileCoord tileCoord(float c, const SampleGrid& grid) {
    const float w = static_cast<float>(grid.size);
    float r;
    if (c > -2147483648.0f && c < 2147483648.0f) [[likely]] {
        r = c - static_cast<float>(static_cast<std::int32_t>(c * grid.invSize) * grid.size);
    } else {
        r = static_cast<float>(static_cast<double>(c) - static_cast<double>(std::trunc(c * grid.invSize)) * grid.size);
        if (std::isnan(r)) return {0, 1 & grid.mask, 0};  // NaN or infinite c
    }
    if (r < 0.0f) r += w;
    const auto i = static_cast<std::int32_t>(r);  // r is in 0..W here
    const auto fraction = static_cast<std::uint32_t>(static_cast<std::int32_t>((r - static_cast<float>(i)) * 256.0f));
    const std::uint32_t index = static_cast<std::uint32_t>(i) & grid.mask;
    return {index, (index + 1) & grid.mask, fraction};
}

// Per byte (a x (256 - f) + b x f) >> 8 for f in 0..255, two bytes per 32-bit product: each
// 16-bit lane holds at most 255 x 256, so no lane carries into the next. f = 0 gives a.
inline std::uint32_t lerpBytes(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
    const std::uint32_t g = 256 - f;
    const std::uint32_t blueRed = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    const std::uint32_t greenAlpha = (((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
    return blueRed | greenAlpha;
}

struct BilinearSampler {
    std::uint32_t operator()(const SampleGrid& grid, float x, float y) const {
        return blend(grid, tileCoord(x, grid), tileCoord(y, grid));
    }
    // out[i] = the sample at (u[i], v[i]) for i below n; the tile coordinates are worked out
    // four at a time where the processor allows (texture_sampling.cpp).
    void row(const SampleGrid& grid, const float* u, const float* v, std::size_t n, std::uint32_t* out) const;

    static std::uint32_t blend(const SampleGrid& grid, const TileCoord& cx, const TileCoord& cy) {
        const std::uint32_t* row0 =
            grid.pixels + static_cast<std::size_t>(cy.index) * static_cast<std::size_t>(grid.size);
        const std::uint32_t* row1 =
            grid.pixels + static_cast<std::size_t>(cy.next) * static_cast<std::size_t>(grid.size);
        const std::uint32_t top = lerpBytes(row0[cx.index], row0[cx.next], cx.fraction);
        const std::uint32_t bottom = lerpBytes(row1[cx.index], row1[cx.next], cx.fraction);
        return lerpBytes(top, bottom, cy.fraction);
    }
};

// Calls fn with the sampler the operation asks for: bilinear when smooth, else nearest with the
// edge mode (its two bits). Called once per operation, so the pixel loop inside fn is
// instantiated per sampler and never switches per pixel.
template <class Fn>
decltype(auto) withSampler(bool smooth, std::uint8_t edgeMode, Fn&& fn) {
    if (smooth) return fn(BilinearSampler{});
    switch (edgeMode & 3u) {
    case EDGE_CLAMP: return fn(NearestSampler<EDGE_CLAMP>{});
    case EDGE_MIRROR: return fn(NearestSampler<EDGE_MIRROR>{});
    case EDGE_ZERO: return fn(NearestSampler<EDGE_ZERO>{});
    default: return fn(NearestSampler<EDGE_WRAP>{});
    }
}

}  // namespace sampling
}  // namespace orvane
