// The bilinear sampler's row of positions with its tile coordinates worked out four at a time
// (texture_sampling.h).
#include "texture/texture_sampling.h"

#include "texture/texture_filter_math.h"
#include "texture/texture_work.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvane {

namespace sampling {

#if defined(__SSE2__)

namespace {

// Four coordinates in the four float lanes, by the steps of tileCoord: the lane operations
// round exactly like the scalar ones, and W x trunc(c / W) is a shift of an integer that a
// float holds exactly. Adding 0 to a lane that is not negative changes at most the sign of a
// zero, which truncates to the same pixel and fraction. False (nothing written) when one of
// the coordinates is NaN or beyond the 32-bit range, which the scalar steps handle.
struct TileCoords4 {
    alignas(16) std::uint32_t index[4];
    alignas(16) std::uint32_t next[4];
    alignas(16) std::uint32_t fraction[4];
};

bool tileCoords4(const float* c, const SampleGrid& grid, TileCoords4& out) {
    const __m128 v = _mm_loadu_ps(c);
    const __m128 magnitude = _mm_andnot_ps(_mm_set1_ps(-0.0f), v);
    if (_mm_movemask_ps(_mm_cmplt_ps(magnitude, _mm_set1_ps(2147483648.0f))) != 0xF) return false;
    const __m128i quotient = _mm_cvttps_epi32(_mm_mul_ps(v, _mm_set1_ps(grid.invSize)));
    const __m128i whole = _mm_sll_epi32(quotient, _mm_cvtsi32_si128(grid.shift));
    __m128 r = _mm_sub_ps(v, _mm_cvtepi32_ps(whole));
    r = _mm_add_ps(r, _mm_and_ps(_mm_cmplt_ps(r, _mm_setzero_ps()), _mm_set1_ps(static_cast<float>(grid.size))));
    const __m128i pixel = _mm_cvttps_epi32(r);
    const __m128 part = _mm_mul_ps(_mm_sub_ps(r, _mm_cvtepi32_ps(pixel)), _mm_set1_ps(256.0f));
    const __m128i mask = _mm_set1_epi32(static_cast<int>(grid.mask));
    const __m128i index = _mm_and_si128(pixel, mask);
    _mm_store_si128(reinterpret_cast<__m128i*>(out.index), index);
    _mm_store_si128(reinterpret_cast<__m128i*>(out.next), _mm_and_si128(_mm_add_epi32(index, _mm_set1_epi32(1)), mask));
    _mm_store_si128(reinterpret_cast<__m128i*>(out.fraction), _mm_cvttps_epi32(part));
    return true;
}

}  // namespace

void BilinearSampler::row(const SampleGrid& grid, const float* u, const float* v, std::size_t n,
                          std::uint32_t* out) const {
    std::size_t i = 0;
    TileCoords4 xs, ys;
    for (; i + 4 <= n; i += 4) {
        if (tileCoords4(u + i, grid, xs) && tileCoords4(v + i, grid, ys)) {
            for (std::size_t k = 0; k < 4; ++k)
                out[i + k] =
                    blend(grid, {xs.index[k], xs.next[k], xs.fraction[k]}, {ys.index[k], ys.next[k], ys.fraction[k]});
        } else {
            for (std::size_t k = 0; k < 4; ++k) out[i + k] = (*this)(grid, u[i + k], v[i + k]);
        }
    }
    for (; i < n; ++i) out[i] = (*this)(grid, u[i], v[i]);
}

#else

void BilinearSampler::row(const SampleGrid& grid, const float* u, const float* v, std::size_t n,
                          std::uint32_t* out) const {
    for (std::size_t i = 0; i < n; ++i) out[i] = (*this)(grid, u[i], v[i]);
}

#endif

}  // namespace sampling
}  // namespace orvane
