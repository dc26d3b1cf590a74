// TEX_NORMALMAP: the blue byte as a height field, turned into a tangent-space normal.
//
// s = p0 / 10 (a 32-bit float) is the height scale. Heights are blue x (1/255) as 32-bit
// floats; the slopes towards the right and the lower neighbour (both wrapping, so the map tiles)
// dx = float((h - hx) s), dy = float((h - hy) s) and n = float(sqrt(dx^2 + dy^2 + 1)) give the
// bytes green = dy/n 127 + 128, red = 255 - (-dx/n 127 + 128), blue = 1/n 127 + 128, each
// rounded to a float, truncated and masked to 8 bits; alpha is kept. The arithmetic between the
// 32-bit floats is double.
#include <array>
#include <cmath>
#include <cstring>

#include "texture/texture_filter_kernels.h"
#include "texture/texture_filter_math.h"
#include "texture/texture_ops.h"
#include "texture/texture_work.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvane {

namespace {

constexpr float INV_255 = 0.003921569f;  // 1/255 as a 32-bit float

// h = float(blue x (1/255)) for every blue byte, widened to double.
constexpr std::array<double, 256> HEIGHTS = [] {
    std::array<double, 256> heights{};
    for (int b = 0; b < 256; ++b)
        heights[static_cast<std::size_t>(b)] = static_cast<double>(static_cast<float>(b) * INV_255);
    return heights;
}();

double roundToFloat(double v) { return static_cast<double>(static_cast<float>(v)); }
std::uint32_t truncByte(double v) { return static_cast<std::uint32_t>(truncToInt32(static_cast<float>(v))) & 0xFFu; }

}  // namespace

namespace filter {

std::uint32_t normalColour(const NormalHeights& heights, double scale) {
    const double h = HEIGHTS[heights.height & 0xFFu];
    const double dx = roundToFloat((h - HEIGHTS[heights.right & 0xFFu]) * scale);
    const double dy = roundToFloat((h - HEIGHTS[heights.down & 0xFFu]) * scale);
    const double n = roundToFloat(std::sqrt(dx * dx + dy * dy + 1.0));
    const std::uint32_t green = truncByte(dy / n * 127.0 + 128.0);
    const std::uint32_t red = (255u - truncByte(-dx / n * 127.0 + 128.0)) & 0xFFu;
    const std::uint32_t blue = truncByte(1.0 / n * 127.0 + 128.0);
    return (red << 16) | (green << 8) | blue;
}

#if defined(__SSE2__)

// The same steps on two pixels in the two double lanes: sqrtpd and divpd round like sqrtsd and
// divsd, cvtpd2ps like the conversion to float, and cvttps2dq gives INT32_MIN out of range like
// truncToInt32.
void normalColourPair(const NormalHeights& first, const NormalHeights& second, double scale, std::uint32_t out[2]) {
    const auto lanes = [](std::uint32_t a, std::uint32_t b) {
        return _mm_set_pd(HEIGHTS[b & 0xFFu], HEIGHTS[a & 0xFFu]);
    };
    const auto toFloat = [](__m128d v) { return _mm_cvtps_pd(_mm_cvtpd_ps(v)); };
    const auto bytes = [](__m128d v) { return _mm_cvttps_epi32(_mm_cvtpd_ps(v)); };
    const __m128d one = _mm_set1_pd(1.0);
    const __m128d s = _mm_set1_pd(scale);
    const __m128d h = lanes(first.height, second.height);
    const __m128d dx = toFloat(_mm_mul_pd(_mm_sub_pd(h, lanes(first.right, second.right)), s));
    const __m128d dy = toFloat(_mm_mul_pd(_mm_sub_pd(h, lanes(first.down, second.down)), s));
    const __m128d n = toFloat(_mm_sqrt_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(dx, dx), _mm_mul_pd(dy, dy)), one)));
    const __m128d c127 = _mm_set1_pd(127.0);
    const __m128d c128 = _mm_set1_pd(128.0);
    const __m128d minusDx = _mm_xor_pd(dx, _mm_set1_pd(-0.0));
    const __m128i green = bytes(_mm_add_pd(_mm_mul_pd(_mm_div_pd(dy, n), c127), c128));
    const __m128i red =
        _mm_sub_epi32(_mm_set1_epi32(255), bytes(_mm_add_pd(_mm_mul_pd(_mm_div_pd(minusDx, n), c127), c128)));
    const __m128i blue = bytes(_mm_add_pd(_mm_mul_pd(_mm_div_pd(one, n), c127), c128));
    const __m128i mask = _mm_set1_epi32(0xFF);
    const __m128i colour = _mm_or_si128(
        _mm_or_si128(_mm_slli_epi32(_mm_and_si128(red, mask), 16), _mm_slli_epi32(_mm_and_si128(green, mask), 8)),
        _mm_and_si128(blue, mask));
    out[0] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(colour));
    out[1] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(colour, 4)));
}

#else

void normalColourPair(const NormalHeights& first, const NormalHeights& second, double scale, std::uint32_t out[2]) {
    out[0] = normalColour(first, scale);
    out[1] = normalColour(second, scale);
}

#endif

}  // namespace filter

void filterNormalMap(TexturePixels image, const Operation& op) {
    TextureWork& work = textureWork();
    if (!filter::workFits(image, work)) return;
    const auto size = static_cast<std::size_t>(work.workSize);
    const std::size_t mask = size - 1;
    constexpr OpParams P = opParams(TEXTURE_OPS, TEX_NORMALMAP);
    const auto scale = static_cast<double>(op.param(P["strength"]) / 10.0f);
    std::uint32_t* source = work.generatorLayer.data();
    std::memcpy(source, image.data(), static_cast<std::size_t>(work.workPixels) * sizeof(std::uint32_t));

    // The colour depends only on the three heights, so a pair of pixels with the same heights
    // as the pair before (flat and repeating areas) reuses its colours.
    filter::NormalHeights last[2] = {{256, 0, 0}, {256, 0, 0}};  // no pixel has height 256
    std::uint32_t colours[2] = {};
    for (std::size_t y = 0; y < size; ++y) {
        const std::uint32_t* row = source + y * size;
        const std::uint32_t* below = source + ((y + 1) & mask) * size;
        std::uint32_t* out = image.data() + y * size;
        const auto heightsAt = [&](std::size_t x) {
            return filter::NormalHeights{row[x] & 0xFFu, row[(x + 1) & mask] & 0xFFu, below[x] & 0xFFu};
        };
        if (size == 1) {
            out[0] = (row[0] & 0xFF000000u) | filter::normalColour(heightsAt(0), scale);
            continue;
        }
        for (std::size_t x = 0; x < size; x += 2) {
            const filter::NormalHeights pair[2] = {heightsAt(x), heightsAt(x + 1)};
            if (!(pair[0] == last[0] && pair[1] == last[1])) {
                filter::normalColourPair(pair[0], pair[1], scale, colours);
                last[0] = pair[0];
                last[1] = pair[1];
            }
            out[x] = (row[x] & 0xFF000000u) | colours[0];
            out[x + 1] = (row[x + 1] & 0xFF000000u) | colours[1];
        }
    }
}

}  // namespace orvane
