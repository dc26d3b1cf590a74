// The per-pixel texture filters: TEX_INVERT, TEX_CONTRAST, TEX_TINT, TEX_EMBOSS and TEX_GLOW.
// They work on the image in place (the emboss on a copy in the generator layer) and read only
// the working size of the working state. TEX_BLUR is in texture_blur.cpp, TEX_NORMALMAP in
// texture_normal_map.cpp.
//
// Pixel words are 0xAARRGGBB (bytes blue, green, red, alpha in memory); "per byte" means each
// of the four bytes on its own, alpha included. Parameters are truncated toward zero, and
// integer arithmetic wraps around at 32 bits.
#include <algorithm>
#include <array>
#include <cstring>

#include "texture/texture_filter_kernels.h"
#include "texture/texture_filter_math.h"
#include "texture/texture_ops.h"
#include "texture/texture_work.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvane {

using filter::intParam;
using filter::wrapAdd;
using filter::wrapMul;
using filter::wrapSub;

namespace {

std::uint32_t byteOf(std::uint32_t word, int byte) { return (word >> (8 * byte)) & 0xFFu; }

// The image's first workPixels words, or an empty span when the working state does not fit it.
std::span<std::uint32_t> workImage(TexturePixels image, const TextureWork& work) {
    if (!filter::workFits(image, work)) return {};
    return image.first(static_cast<std::size_t>(work.workPixels));
}

}  // namespace

// ---- Byte kernels -----------------------------------------------------------------------------

namespace filter {

void invertPlain(std::span<std::uint32_t> pixels) {
    for (std::uint32_t& p : pixels) p = ~p;
}

void scaleBytesPlain(std::span<std::uint32_t> pixels, const ByteFactors& factors) {
    for (std::uint32_t& p : pixels) {
        std::uint32_t out = 0;
        for (int byte = 0; byte < 4; ++byte) {
            const std::uint32_t v = std::min(255u, (byteOf(p, byte) * factors[static_cast<std::size_t>(byte)]) >> 7);
            out |= v << (8 * byte);
        }
        p = out;
    }
}

#if defined(__SSE2__)

void invertPacked(std::span<std::uint32_t> pixels) {
    const std::size_t n = pixels.size();
    std::uint32_t* p = pixels.data();
    const __m128i ones = _mm_set1_epi32(-1);
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        auto* v = reinterpret_cast<__m128i*>(p + i);
        _mm_storeu_si128(v, _mm_xor_si128(_mm_loadu_si128(v), ones));
    }
    invertPlain(pixels.subspan(i));
}

// Four pixels per step: bytes widened to 16-bit lanes, b x factor (at most 255 x 255, so the
// low 16 bits are the whole product), shifted right by 7 (at most 508) and packed back with
// unsigned saturation, which is the min with 255.
void scaleBytesPacked(std::span<std::uint32_t> pixels, const ByteFactors& factors) {
    const std::size_t n = pixels.size();
    std::uint32_t* p = pixels.data();
    const auto f = [&](int byte) { return static_cast<short>(factors[static_cast<std::size_t>(byte)] & 0xFFu); };
    const __m128i lanes = _mm_set_epi16(f(3), f(2), f(1), f(0), f(3), f(2), f(1), f(0));
    const __m128i zero = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        auto* v = reinterpret_cast<__m128i*>(p + i);
        const __m128i bytes = _mm_loadu_si128(v);
        const __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(bytes, zero), lanes), 7);
        const __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(bytes, zero), lanes), 7);
        _mm_storeu_si128(v, _mm_packus_epi16(lo, hi));
    }
    scaleBytesPlain(pixels.subspan(i), factors);
}

#else

void invertPacked(std::span<std::uint32_t> pixels) { invertPlain(pixels); }
void scaleBytesPacked(std::span<std::uint32_t> pixels, const ByteFactors& factors) { scaleBytesPlain(pixels, factors); }

#endif

}  // namespace filter

// ---- TEX_INVERT -------------------------------------------------------------------------------

void filterInvert(TexturePixels image, const Operation&) { filter::invertPacked(workImage(image, textureWork())); }

// ---- TEX_CONTRAST -----------------------------------------------------------------------------
// Brightness p0 - 128 and contrast 64 / (255 - p3) about the mean of each colour channel; alpha
// becomes the mean of the new red, green and blue.

void filterContrast(TexturePixels image, const Operation& op) {
    const TextureWork& work = textureWork();
    const std::span<std::uint32_t> pixels = workImage(image, work);
    if (pixels.empty()) return;
    constexpr OpParams P = opParams(TEXTURE_OPS, TEX_CONTRAST);
    const std::int32_t bright = wrapSub(intParam(op, P["brightness"]), 128);
    std::int32_t c = wrapSub(255, intParam(op, P["contrast"]));
    if (c == 0) c = 1;
    // Never 0 or -1: c is not 0, and 255 - trunc(p3) = INT32_MIN would need an odd trunc(p3)
    // beyond 2^30, which no float truncates to.
    const std::int32_t divisor = wrapMul(2, c);

    // Channel sums (unsigned 32-bit) divided by W x W as a shift by 2 x workLog2.
    std::array<std::uint32_t, 3> sums{};  // blue, green, red
    for (const std::uint32_t p : pixels)
        for (int byte = 0; byte < 3; ++byte) sums[static_cast<std::size_t>(byte)] += byteOf(p, byte);

    // Each channel's new value depends only on the old byte: one table per channel.
    std::array<std::array<std::uint8_t, 256>, 3> table{};
    for (std::size_t byte = 0; byte < 3; ++byte) {
        const auto mean = static_cast<std::int32_t>(sums[byte] >> (2 * work.workLog2));
        for (std::int32_t v = 0; v < 256; ++v) {
            const std::int32_t shifted = wrapMul(wrapSub(wrapAdd(v, bright), mean), 128);
            const std::int32_t out = wrapAdd(shifted / divisor, mean);
            table[byte][static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(std::clamp(out, 0, 255));
        }
    }
    for (std::uint32_t& p : pixels) {
        const std::uint32_t blue = table[0][byteOf(p, 0)];
        const std::uint32_t green = table[1][byteOf(p, 1)];
        const std::uint32_t red = table[2][byteOf(p, 2)];
        const std::uint32_t alpha = (red + green + blue) / 3;
        p = (alpha << 24) | (red << 16) | (green << 8) | blue;
    }
}

// ---- TEX_TINT ---------------------------------------------------------------------------------
// Channel factors in 128ths: (p + 128) AND 255, so 0 keeps, -128 clears and 127 nearly doubles;
// alpha gets the mean factor.

void filterTint(TexturePixels image, const Operation& op) {
    const std::span<std::uint32_t> pixels = workImage(image, textureWork());
    if (pixels.empty()) return;
    const auto factor = [&](int i) { return static_cast<std::uint32_t>(wrapAdd(intParam(op, i), 128)) & 0xFFu; };
    constexpr OpParams P = opParams(TEXTURE_OPS, TEX_TINT);
    const std::uint32_t red = factor(P["red"]);
    const std::uint32_t green = factor(P["green"]);
    const std::uint32_t blue = factor(P["blue"]);
    filter::scaleBytesPacked(pixels, {blue, green, red, (red + green + blue) / 3});
}

// ---- TEX_EMBOSS -------------------------------------------------------------------------------
// Per byte 128 + (right column - left column) over the rows above, at and below, borders
// repeated (not wrapped), limited to 0..255. A copy of the image in the generator layer is
// the source.

void filterEmboss(TexturePixels image, const Operation&) {
    TextureWork& work = textureWork();
    const std::span<std::uint32_t> pixels = workImage(image, work);
    if (pixels.empty()) return;
    const std::int32_t w = work.workSize;
    const auto size = static_cast<std::size_t>(w);
    std::uint32_t* source = work.generatorLayer.data();
    std::memcpy(source, pixels.data(), pixels.size_bytes());

    // columnSum[4x + byte]: that byte summed over rows y - 1, y and y + 1 (clamped) at column x.
    std::array<std::int32_t, 4 * MAX_TEXTURE_SIZE> columnSum{};
    for (std::int32_t y = 0; y < w; ++y) {
        const std::uint32_t* up = source + static_cast<std::size_t>(std::max(y - 1, 0)) * size;
        const std::uint32_t* mid = source + static_cast<std::size_t>(y) * size;
        const std::uint32_t* down = source + static_cast<std::size_t>(std::min(y + 1, w - 1)) * size;
        for (std::size_t x = 0; x < size; ++x)
            for (int byte = 0; byte < 4; ++byte)
                columnSum[4 * x + static_cast<std::size_t>(byte)] =
                    static_cast<std::int32_t>(byteOf(up[x], byte) + byteOf(mid[x], byte) + byteOf(down[x], byte));
        std::uint32_t* out = pixels.data() + static_cast<std::size_t>(y) * size;
        for (std::int32_t x = 0; x < w; ++x) {
            const auto left = static_cast<std::size_t>(std::max(x - 1, 0));
            const auto right = static_cast<std::size_t>(std::min(x + 1, w - 1));
            std::uint32_t word = 0;
            for (std::size_t byte = 0; byte < 4; ++byte) {
                const std::int32_t v = 128 + columnSum[4 * right + byte] - columnSum[4 * left + byte];
                word |= static_cast<std::uint32_t>(std::clamp(v, 0, 255)) << (8 * byte);
            }
            out[x] = word;
        }
    }
}

// ---- TEX_GLOW ---------------------------------------------------------------------------------
// A radial falloff from the centre replaces the image: colour (p0, p1, p2) at the centre, black
// at distance half / sqrt(p3 / 100); alpha 0. Colours are shifted into place without masking.

void filterGlow(TexturePixels image, const Operation& op) {
    const TextureWork& work = textureWork();
    const std::span<std::uint32_t> pixels = workImage(image, work);
    if (pixels.empty()) return;
    const std::int32_t w = work.workSize;
    const std::int32_t half = w / 2;
    const auto radius2 = static_cast<double>(static_cast<float>(half * half));
    constexpr OpParams P = opParams(TEXTURE_OPS, TEX_GLOW);
    const auto falloff = static_cast<double>(op.param(P["falloff"]) / 100.0f);
    const float red = op.param(P["red"]);
    const float green = op.param(P["green"]);
    const float blue = op.param(P["blue"]);
    const auto shifted = [](float v, int shift) { return static_cast<std::uint32_t>(truncToInt32(v)) << shift; };

    for (std::int32_t y = 0; y < w; ++y) {
        std::uint32_t* out = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        const std::int32_t dy = y - half;
        for (std::int32_t x = 0; x < w; ++x) {
            const std::int32_t dx = x - half;
            const std::int32_t d2 = dx * dx + dy * dy;
            // In double, rounded to a float, then limited; a NaN (W = 1 gives 0 / 0) stays NaN
            // and every colour truncates to INT32_MIN.
            float t = static_cast<float>(1.0 - (static_cast<double>(d2) / radius2) * falloff);
            if (t < 0.0f) {
                t = 0.0f;
            } else if (t > 1.0f) {
                t = 1.0f;
            }
            out[x] = shifted(red * t, 16) | shifted(green * t, 8) | shifted(blue * t, 0);
        }
    }
}

}  // namespace orvane
