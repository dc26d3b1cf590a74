// TEX_BLUR: separable Gaussian blur with a brightness gain, wrapping around the edges.
//
// p0 is the radius in 256ths of the texture edge (r = trunc(p0) x W / 256, signed), p3 the
// gain in 16ths (16 keeps the brightness). The kernel is a Gaussian of standard deviation r / 8
// entries over 128 float entries centred on entry 64, trimmed to the entries whose tails carry
// at least 1/510 of the weight, turned into integer weights (16 x gain x entry) and applied
// with 16-bit arithmetic per byte: low 16 bits of each product, unsigned saturating sum,
// result >> 8. Rows first (image to generator layer), then columns (back to the image).
#include "texture/texture_blur.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "texture/texture_filter_math.h"
#include "texture/texture_ops.h"

#if defined(__SSE2__)  // x86-64 always; 32-bit x86 with -msse2 (the i686 Windows build)
#include <immintrin.h>
#endif

namespace orvane {
namespace blur {

namespace {

constexpr int KERNEL_CENTRE = 64;
constexpr float TAIL_LIMIT = 0.0019607844f;  // 1/510 as a 32-bit float

}  // namespace

// ---- Kernel -----------------------------------------------------------------------------------
// Each step in the precision it is defined with: the positions and entries are 32-bit floats
// (computed in double and rounded), sums and scaling in float.
int buildBlurKernel(TextureWork& work, std::int32_t radius, std::int32_t gain) {
    std::array<float, 128>& kernel = work.blurKernel;
    const double deviation = static_cast<double>(radius) / 8.0;
    float sum = 0.0f;
    for (int i = 0; i < 128; ++i) {
        const auto d = static_cast<double>(static_cast<float>(static_cast<double>(i - KERNEL_CENTRE) / deviation));
        kernel[static_cast<std::size_t>(i)] = static_cast<float>(std::exp(-d * d / 2.0));
        sum += kernel[static_cast<std::size_t>(i)];
    }
    const auto scale = static_cast<float>(1.0 / static_cast<double>(sum));
    for (float& entry : kernel) entry *= scale;

    // Trim both tails by the right-hand one (the kernel is symmetric about entry 64).
    int j = 63;
    float tail = 0.0f;
    while (tail < TAIL_LIMIT && j > 1) {
        tail += 2.0f * kernel[static_cast<std::size_t>(KERNEL_CENTRE + j)];
        --j;
    }
    const auto kept =
        std::span(kernel).subspan(static_cast<std::size_t>(KERNEL_CENTRE - j), static_cast<std::size_t>(2 * j));
    float keptSum = 0.0f;
    for (const float entry : kept) keptSum += entry;
    for (float& entry : kept) entry /= keptSum;

    for (std::size_t m = 0; m < kept.size(); ++m) {
        const double weight = static_cast<double>(kept[m]) * 16.0 * static_cast<double>(gain);
        work.blurWeights[m] = truncToInt32(static_cast<float>(weight));
    }
    return j;
}

// ---- Plain passes -----------------------------------------------------------------------------

namespace {

std::uint32_t blurTaps(std::span<const std::int32_t> weights, auto&& pixelAt) {
    std::array<std::uint32_t, 4> acc{};
    for (std::size_t m = 0; m < weights.size(); ++m) {
        const std::uint32_t p = pixelAt(m);
        const auto weight = static_cast<std::uint32_t>(weights[m]);
        for (std::size_t byte = 0; byte < 4; ++byte) {
            const std::uint32_t term = (((p >> (8 * byte)) & 0xFFu) * weight) & 0xFFFFu;
            acc[byte] = std::min(0xFFFFu, acc[byte] + term);
        }
    }
    return (acc[0] >> 8) | ((acc[1] >> 8) << 8) | ((acc[2] >> 8) << 16) | ((acc[3] >> 8) << 24);
}

}  // namespace

void blurPassPlain(const std::uint32_t* source, std::uint32_t* target, std::int32_t size,
                   std::span<const std::int32_t> weights, BlurAxis axis) {
    const auto n = static_cast<std::size_t>(size);
    const auto mask = static_cast<std::size_t>(size - 1);
    const std::size_t j = weights.size() / 2;
    // Offset of tap m from position c along the axis, wrapped.
    const auto tap = [&](std::size_t c, std::size_t m) { return (c + n * 64 - j + m) & mask; };
    for (std::size_t y = 0; y < n; ++y) {
        std::uint32_t* out = target + y * n;
        if (axis == BlurAxis::rows) {
            const std::uint32_t* row = source + y * n;
            for (std::size_t x = 0; x < n; ++x)
                out[x] = blurTaps(weights, [&](std::size_t m) { return row[tap(x, m)]; });
        } else {
            for (std::size_t x = 0; x < n; ++x)
                out[x] = blurTaps(weights, [&](std::size_t m) { return source[tap(y, m) * n + x]; });
        }
    }
}

// ---- Packed passes ----------------------------------------------------------------------------
// Sixteen-bit lanes, one per byte: pmullw keeps the low 16 bits of each product and paddusw is
// the saturating sum, exactly the plain arithmetic. SSE2 makes 8 pixels per step in four
// registers of two pixels, AVX2 16 pixels in four registers of four; images narrower than a
// step use the next narrower version.

#if defined(__SSE2__)

namespace {

constexpr std::size_t MAX_TAPS = 128;

// Pixel k of `wide` is pixel (k - j) mod W of the row, each byte widened to 16 bits: output x
// reads pixels x to x + 2j - 1.
using WideRow = std::array<std::uint16_t, 4 * (MAX_TEXTURE_SIZE + MAX_TAPS)>;
void widenRow(const std::uint32_t* row, std::size_t n, std::size_t taps, WideRow& wide) {
    const std::size_t mask = n - 1;
    const std::size_t j = taps / 2;
    for (std::size_t k = 0; k < n + taps; ++k) {
        const std::uint32_t p = row[(k + n * 64 - j) & mask];
        for (std::size_t byte = 0; byte < 4; ++byte)
            wide[4 * k + byte] = static_cast<std::uint16_t>((p >> (8 * byte)) & 0xFFu);
    }
}

std::uint16_t weightLane(std::int32_t weight) { return static_cast<std::uint16_t>(weight); }  // low 16 bits

// What output row y reads: along rows, row y widened; along columns, the taps' source rows
// (row y + m - j for tap m, wrapped).
template <BlurAxis Axis>
void loadTapSources(const std::uint32_t* source, std::size_t y, std::size_t n, std::size_t taps, WideRow& wide,
                    std::array<const std::uint32_t*, MAX_TAPS>& rows) {
    if constexpr (Axis == BlurAxis::rows) {
        widenRow(source + y * n, n, taps, wide);
    } else {
        const std::size_t mask = n - 1;
        const std::size_t j = taps / 2;
        for (std::size_t m = 0; m < taps; ++m) rows[m] = source + ((y + n * 64 - j + m) & mask) * n;
    }
}

// ---- SSE2: 8 pixels per step

__m128i addTap(__m128i acc, __m128i bytes16, __m128i weight) {
    return _mm_adds_epu16(acc, _mm_mullo_epi16(bytes16, weight));
}

// Shifts four accumulators of two pixels right by 8 and stores them as 8 pixels.
void storeBlock(std::uint32_t* out, __m128i a0, __m128i a1, __m128i a2, __m128i a3) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(_mm_srli_epi16(a0, 8), _mm_srli_epi16(a1, 8)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4),
                     _mm_packus_epi16(_mm_srli_epi16(a2, 8), _mm_srli_epi16(a3, 8)));
}

template <BlurAxis Axis>
void blurPassSse2(const std::uint32_t* source, std::uint32_t* target, std::size_t n,
                  std::span<const std::int32_t> weights) {
    const std::size_t taps = weights.size();
    __m128i w[MAX_TAPS];
    for (std::size_t m = 0; m < taps; ++m) w[m] = _mm_set1_epi16(static_cast<short>(weightLane(weights[m])));
    const __m128i zero = _mm_setzero_si128();
    alignas(16) WideRow wide;
    std::array<const std::uint32_t*, MAX_TAPS> rows{};
    for (std::size_t y = 0; y < n; ++y) {
        loadTapSources<Axis>(source, y, n, taps, wide, rows);
        std::uint32_t* out = target + y * n;
        for (std::size_t x = 0; x < n; x += 8) {
            __m128i a0 = zero, a1 = zero, a2 = zero, a3 = zero;
            if constexpr (Axis == BlurAxis::rows) {
                for (std::size_t m = 0; m < taps; ++m) {
                    const auto* q = reinterpret_cast<const __m128i*>(wide.data() + 4 * (x + m));
                    a0 = addTap(a0, _mm_loadu_si128(q), w[m]);
                    a1 = addTap(a1, _mm_loadu_si128(q + 1), w[m]);
                    a2 = addTap(a2, _mm_loadu_si128(q + 2), w[m]);
                    a3 = addTap(a3, _mm_loadu_si128(q + 3), w[m]);
                }
            } else {
                for (std::size_t m = 0; m < taps; ++m) {
                    const auto* q = reinterpret_cast<const __m128i*>(rows[m] + x);
                    const __m128i v0 = _mm_loadu_si128(q);
                    const __m128i v1 = _mm_loadu_si128(q + 1);
                    a0 = addTap(a0, _mm_unpacklo_epi8(v0, zero), w[m]);
                    a1 = addTap(a1, _mm_unpackhi_epi8(v0, zero), w[m]);
                    a2 = addTap(a2, _mm_unpacklo_epi8(v1, zero), w[m]);
                    a3 = addTap(a3, _mm_unpackhi_epi8(v1, zero), w[m]);
                }
            }
            storeBlock(out + x, a0, a1, a2, a3);
        }
    }
}

// ---- AVX2: 16 pixels per step

#define ORVANE_AVX2 __attribute__((target("avx2")))

ORVANE_AVX2 __m256i addTap(__m256i acc, __m256i bytes16, __m256i weight) {
    return _mm256_adds_epu16(acc, _mm256_mullo_epi16(bytes16, weight));
}

// Bytes of 4 pixels widened to 16 bits, in order.
ORVANE_AVX2 __m256i widen(const std::uint32_t* pixels) {
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels)));
}

// Shifts two accumulators of four pixels right by 8 and stores them as 8 pixels. The pack
// works within 128-bit halves (pixels 0-1, 4-5, 2-3, 6-7); the permutation puts them in order.
ORVANE_AVX2 void storeHalfBlock(std::uint32_t* out, __m256i a0, __m256i a1) {
    const __m256i packed = _mm256_packus_epi16(_mm256_srli_epi16(a0, 8), _mm256_srli_epi16(a1, 8));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_permute4x64_epi64(packed, 0xD8));
}

template <BlurAxis Axis>
ORVANE_AVX2 void blurPassAvx2(const std::uint32_t* source, std::uint32_t* target, std::size_t n,
                              std::span<const std::int32_t> weights) {
    const std::size_t taps = weights.size();
    __m256i w[MAX_TAPS];
    for (std::size_t m = 0; m < taps; ++m) w[m] = _mm256_set1_epi16(static_cast<short>(weightLane(weights[m])));
    const __m256i zero = _mm256_setzero_si256();
    alignas(32) WideRow wide;
    std::array<const std::uint32_t*, MAX_TAPS> rows{};
    for (std::size_t y = 0; y < n; ++y) {
        loadTapSources<Axis>(source, y, n, taps, wide, rows);
        std::uint32_t* out = target + y * n;
        for (std::size_t x = 0; x < n; x += 16) {
            __m256i a0 = zero, a1 = zero, a2 = zero, a3 = zero;
            if constexpr (Axis == BlurAxis::rows) {
                for (std::size_t m = 0; m < taps; ++m) {
                    const auto* q = reinterpret_cast<const __m256i*>(wide.data() + 4 * (x + m));
                    a0 = addTap(a0, _mm256_loadu_si256(q), w[m]);
                    a1 = addTap(a1, _mm256_loadu_si256(q + 1), w[m]);
                    a2 = addTap(a2, _mm256_loadu_si256(q + 2), w[m]);
                    a3 = addTap(a3, _mm256_loadu_si256(q + 3), w[m]);
                }
            } else {
                for (std::size_t m = 0; m < taps; ++m) {
                    const std::uint32_t* q = rows[m] + x;
                    a0 = addTap(a0, widen(q), w[m]);
                    a1 = addTap(a1, widen(q + 4), w[m]);
                    a2 = addTap(a2, widen(q + 8), w[m]);
                    a3 = addTap(a3, widen(q + 12), w[m]);
                }
            }
            storeHalfBlock(out + x, a0, a1);
            storeHalfBlock(out + x + 8, a2, a3);
        }
    }
}

#undef ORVANE_AVX2

}  // namespace

BlurIsa bestBlurIsa() {
    static const BlurIsa best = __builtin_cpu_supports("avx2") ? BlurIsa::avx2 : BlurIsa::sse2;
    return best;
}

void blurPass(const std::uint32_t* source, std::uint32_t* target, std::int32_t size,
              std::span<const std::int32_t> weights, BlurAxis axis, BlurIsa isa) {
    const auto n = static_cast<std::size_t>(size);
    const bool rows = axis == BlurAxis::rows;
    if (weights.size() <= MAX_TAPS && isa == BlurIsa::avx2 && n >= 16) {
        if (rows) return blurPassAvx2<BlurAxis::rows>(source, target, n, weights);
        return blurPassAvx2<BlurAxis::columns>(source, target, n, weights);
    }
    if (weights.size() <= MAX_TAPS && isa != BlurIsa::plain && n >= 8) {
        if (rows) return blurPassSse2<BlurAxis::rows>(source, target, n, weights);
        return blurPassSse2<BlurAxis::columns>(source, target, n, weights);
    }
    blurPassPlain(source, target, size, weights, axis);
}

#else

BlurIsa bestBlurIsa() { return BlurIsa::plain; }

void blurPass(const std::uint32_t* source, std::uint32_t* target, std::int32_t size,
              std::span<const std::int32_t> weights, BlurAxis axis, BlurIsa) {
    blurPassPlain(source, target, size, weights, axis);
}

#endif

}  // namespace blur

// ---- TEX_BLUR ---------------------------------------------------------------------------------

void filterBlur(TexturePixels image, const Operation& op) {
    TextureWork& work = textureWork();
    if (!filter::workFits(image, work)) return;
    constexpr OpParams P = opParams(TEXTURE_OPS, TEX_BLUR);
    const std::int32_t radius = filter::scaleSigned256(filter::intParam(op, P["radius"]), work.workSize);
    if (radius == 0) return;
    const int j = blur::buildBlurKernel(work, radius, filter::intParam(op, P["gain"]));
    const auto weights = std::span<const std::int32_t>(work.blurWeights).first(static_cast<std::size_t>(2 * j));
    const blur::BlurIsa isa = blur::bestBlurIsa();
    blur::blurPass(image.data(), work.generatorLayer.data(), work.workSize, weights, blur::BlurAxis::rows, isa);
    blur::blurPass(work.generatorLayer.data(), image.data(), work.workSize, weights, blur::BlurAxis::columns, isa);
}

}  // namespace orvane
