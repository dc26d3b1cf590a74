// The plain texture generators: fill, rectangle, disc, checker board, noise and dots. Each
// draws into the generator layer (`target`, workPixels words, cleared by the dispatcher) and
// reads only its operation and the working size; none reads the image. Pixel words are
// 0xAARRGGBB, layer index y * W + x. Plasma and clouds live in texture_plasma.cpp and
// texture_clouds.cpp.
//
// Parameters are 32-bit floats truncated toward zero; positions and sizes are in 256ths of the
// edge (scaled256). Floating-point work is in double, rounding is to nearest with ties to even.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "texture/texture_generator_math.h"
#include "texture/texture_ops.h"

namespace orvane {

using namespace generator;

namespace {

// The pseudo-random step of noise and dots: h = round(sin(n) * h) (INT32_MIN when out of
// range), then h * 20021 + 1 with 32-bit wrap-around.
std::int32_t sineHash(std::int32_t h, std::int32_t n) {
    const std::int32_t rounded = roundToInt32(std::sin(static_cast<double>(n)) * static_cast<double>(h));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(rounded) * 20021u + 1u);
}

// Squares and sums of the disc in 32-bit two's complement arithmetic with wrap-around, as a
// plain `int` computation gives them. For every radius below 46341 pixels the values are exact;
// beyond that (huge or negative radius parameters) they wrap, and a radius from a small
// negative parameter gets a negative r * r, so such a disc draws nothing.
std::int32_t wrappedSquare(std::int32_t v) { return texmath::wrapMul(v, v); }

// Sets columns x0 .. x0 + cols - 1 of rows y0 .. y0 + rows - 1 (inside a W x W layer) to
// colour. The first row is stored word by word and copied to the others: row copies run at
// memcpy speed, word stores several times slower.
void fillBox(std::uint32_t* layer, std::uint32_t W, std::uint32_t x0, std::uint32_t y0, std::uint32_t cols,
             std::uint32_t rows, std::uint32_t colour) {
    std::uint32_t* first = layer + y0 * W + x0;
    std::fill_n(first, cols, colour);
    for (std::uint32_t y = 1; y < rows; ++y) std::copy_n(first, cols, first + y * W);
}

}  // namespace

// TEX_FILL: every word = p3 << 24 | p0 << 16 | p1 << 8 | p2 (alpha p3, red p0, green p1, blue p2).
void generateFill(TexturePixels target, const Operation& op) {
    const TextureWork& work = textureWork();
    if (!layerFits(target, work)) return;
    constexpr OpParams P = opParams(TEXTURE_OPS, TEX_FILL);
    const std::uint32_t colour =
        packArgb(intParam(op, P["alpha"]), intParam(op, P["red"]), intParam(op, P["green"]), intParam(op, P["blue"]));
    const auto W = static_cast<std::uint32_t>(work.workSize);
    fillBox(target.data(), W, 0, 0, W, W, colour);
}

// TEX_RECT: corner (p0, p1), width and height minus one (p3, p4), all in 256ths; red, green,
// blue p6, p7, p8 and alpha equal to p6. Clipped at the right and bottom edges only: a corner
// at W or beyond (or negative) draws nothing, a height or width parameter of -1 scales to 0 and
// draws nothing, one below -1 scales huge and reaches to the edge.
void generateRect(TexturePixels target, const Operation& op) {
    const TextureWork& work = textureWork();
    if (!layerFits(target, work)) return;
    const auto W = static_cast<std::uint32_t>(work.workSize);
    constexpr OpParams P = opParams(TEXTURE_OPS, TEX_RECT);
    const std::int32_t red = intParam(op, P["red"]);
    const std::uint32_t colour = packArgb(red, red, intParam(op, P["green"]), intParam(op, P["blue"]));

    // A truncated float is at most 2^31 - 128, so the + 1 cannot overflow; scaled256 values are
    // below 2^24, so y0 + rows and x0 + cols cannot wrap.
    std::uint32_t rows = scaled256(intParam(op, P["height"]) + 1, work.workLog2);
    if (rows == 0) return;
    const std::uint32_t y0 = scaled256(intParam(op, P["y"]), work.workLog2);
    if (y0 >= W) return;
    if (y0 + rows >= W) rows = W - y0;
    std::uint32_t cols = scaled256(intParam(op, P["width"]) + 1, work.workLog2);
    if (cols == 0) return;
    const std::uint32_t x0 = scaled256(intParam(op, P["x"]), work.workLog2);
    if (x0 >= W) return;
    if (x0 + cols >= W) cols = W - x0;

    fillBox(target.data(), W, x0, y0, cols, rows, colour);
}

// TEX_DISC: centre (p0, p1) and radius p3 in 256ths; red, green, blue p6, p7, p8 and alpha
// trunc((p6 + p7 + p8) / 3). Pixels with d^2 < r^2 inside the layer are drawn (no wrap at the
// edges). With OP_SMOOTH, rim pixels (d^2 > (r - 1)^2) get every component scaled by
// k = r - sqrt(d^2) in double, rounded to nearest even; the square root is taken only there.
void generateDisc(TexturePixels target, const Operation& op) {
    const TextureWork& work = textureWork();
    if (!layerFits(target, work)) return;
    const std::int32_t W = work.workSize;
    constexpr OpParams P = opParams(TEXTURE_OPS, TEX_DISC);
    const float red = op.param(P["red"]), green = op.param(P["green"]), blue = op.param(P["blue"]);
    const std::int32_t alpha = meanAlpha(red, green, blue);
    const std::uint32_t colour = packArgb(alpha, truncToInt32(red), truncToInt32(green), truncToInt32(blue));

    const auto r = static_cast<std::int32_t>(scaled256(intParam(op, P["radius"]), work.workLog2));
    if (r == 0) return;
    const std::int32_t radius2 = wrappedSquare(r);
    const std::int32_t inner2 = wrappedSquare(r - 1);
    const auto cx = static_cast<std::int32_t>(scaled256(intParam(op, P["x"]), work.workLog2));
    const auto cy = static_cast<std::int32_t>(scaled256(intParam(op, P["y"]), work.workLog2));
    // All of cx, cy, r are below 2^24: the box bounds cannot overflow.
    const std::int32_t xBegin = std::max(cx - r, 0), xEnd = std::min(cx + r, W);
    const std::int32_t yBegin = std::max(cy - r, 0), yEnd = std::min(cy + r, W);
    const bool smooth = work.smooth;

    for (std::int32_t y = yBegin; y < yEnd; ++y) {
        std::uint32_t* row = target.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(W);
        const std::int32_t dy2 = wrappedSquare(y - cy);
        for (std::int32_t x = xBegin; x < xEnd; ++x) {
            const std::int32_t d2 = texmath::wrapAdd(wrappedSquare(x - cx), dy2);
            if (d2 >= radius2) continue;
            if (!smooth || d2 <= inner2) {
                row[x] = colour;
                continue;
            }
            const double k = static_cast<double>(r) - std::sqrt(static_cast<double>(d2));
            row[x] =
                packArgb(roundToInt32(static_cast<double>(alpha) * k), roundToInt32(static_cast<double>(red) * k),
                         roundToInt32(static_cast<double>(green) * k), roundToInt32(static_cast<double>(blue) * k));
        }
    }
}

// TEX_CHECKER: cells p0 wide and p1 high in 256ths (each kept within 1..W); pixel (x, y) is
// opaque white when x / cw + y / ch is odd, else 0. Cells count from x = 0 and y = 0, so a
// size that does not divide W leaves a narrower last cell. Every row is one of two patterns,
// built once and copied.
void generateChecker(TexturePixels target, const Operation& op) {
    const TextureWork& work = textureWork();
    if (!layerFits(target, work)) return;
    const auto W = static_cast<std::uint32_t>(work.workSize);
    const auto cellSize = [&](int param) { return std::clamp(scaled256(intParam(op, param), work.workLog2), 1u, W); };
    constexpr OpParams P = opParams(TEXTURE_OPS, TEX_CHECKER);
    const std::uint32_t cw = cellSize(P["cell_width"]), ch = cellSize(P["cell_height"]);

    std::array<std::uint32_t, MAX_TEXTURE_SIZE> evenBand{}, oddBand{};  // rows with y / ch even, odd
    for (std::uint32_t x = 0; x < W; ++x) {
        evenBand[x] = ((x / cw) & 1u) != 0 ? 0xFFFFFFFFu : 0u;
        oddBand[x] = ~evenBand[x];
    }
    for (std::uint32_t y = 0; y < W; ++y) {
        const std::uint32_t* pattern = ((y / ch) & 1u) != 0 ? oddBand.data() : evenBand.data();
        std::copy_n(pattern, W, target.data() + y * W);
    }
}

// TEX_NOISE: seed p0; red, green, blue scales p3, p4, p5 (in 256ths per unit of brightness).
// In memory order, h = sineHash(h, workPixels - i) and v = h & 255; red and green are
// ((v * scale) >> 8) & 255 and blue (v * B) >> 8 unmasked (unsigned 32-bit products); alpha
// equals red. The same seed and size always give the same noise.
void generateNoise(TexturePixels target, const Operation& op) {
    const TextureWork& work = textureWork();
    if (!layerFits(target, work)) return;
    constexpr OpParams P = opParams(TEXTURE_OPS, TEX_NOISE);
    std::int32_t h = intParam(op, P["seed"]);
    const auto R = static_cast<std::uint32_t>(intParam(op, P["red"]));
    const auto G = static_cast<std::uint32_t>(intParam(op, P["green"]));
    const auto B = static_cast<std::uint32_t>(intParam(op, P["blue"]));
    const std::int32_t pixels = work.workPixels;
    std::uint32_t* out = target.data();
    for (std::int32_t i = 0; i < pixels; ++i) {
        h = sineHash(h, pixels - i);
        const std::uint32_t v = static_cast<std::uint32_t>(h) & 255u;
        const std::uint32_t red = ((v * R) >> 8) & 255u;
        const std::uint32_t green = ((v * G) >> 8) & 255u;
        const std::uint32_t blue = (v * B) >> 8;
        out[i] = (red << 24) | (red << 16) | (green << 8) | blue;
    }
}

// TEX_DOTS: p0 * 8 single pixels (32-bit wrap) of colour p6, p7, p8 with alpha the mean, at
// index sineHash(h, k) & (workPixels - 1) for k = count down to 1, seed p3. Later dots may land
// on earlier ones; a count of 0 or less draws nothing.
void generateDots(TexturePixels target, const Operation& op) {
    const TextureWork& work = textureWork();
    if (!layerFits(target, work)) return;
    constexpr OpParams P = opParams(TEXTURE_OPS, TEX_DOTS);
    const auto count = static_cast<std::int32_t>(static_cast<std::uint32_t>(intParam(op, P["count"])) * 8u);
    std::int32_t h = intParam(op, P["seed"]);
    const float red = op.param(P["red"]), green = op.param(P["green"]), blue = op.param(P["blue"]);
    const std::uint32_t colour =
        packArgb(meanAlpha(red, green, blue), truncToInt32(red), truncToInt32(green), truncToInt32(blue));
    // The mask keeps every index below workPixels whatever the size.
    const auto mask = static_cast<std::uint32_t>(work.workPixels - 1);
    for (std::int32_t k = count; k >= 1; --k) {
        h = sineHash(h, k);
        target[static_cast<std::uint32_t>(h) & mask] = colour;
    }
}

}  // namespace orvane
