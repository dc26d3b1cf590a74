// combineLayer: the twelve combine modes that merge a source layer into a destination image,
// for the generators (the generator layer) and TEX_RECALL (a store slot).
//
// Every mode treats each byte of a pixel word on its own and all four bytes (blue, green, red,
// alpha) alike, so a combine is one pass over the image's bytes with the mode's byte rule. The
// mode is chosen once, before the loop. Each rule below is the plain per-byte formula; the
// loop hands the compiler fixed-length blocks of non-overlapping bytes so it can run the rule
// on whole vector registers (a test checks every mode on every pair of byte values).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "texture/texture_ops.h"
#include "texture/texture_work.h"

namespace orvane {
namespace {

// ---- byte rules: d the destination byte, s the source byte --------------------------------
//
// Written in 8- and 16-bit types where that is exact, so the vectorised loop keeps 16 or 8
// lanes per register instead of widening every byte to 32 bits.

using Byte = std::uint8_t;

struct CombineOr {
    static Byte byte(Byte d, Byte s) { return d | s; }
};
struct CombineXor {
    static Byte byte(Byte d, Byte s) { return d ^ s; }
};
struct CombineAnd {
    static Byte byte(Byte d, Byte s) { return d & s; }
};
struct CombineAdd {  // min(255, d + s): a sum that wrapped is below d
    static Byte byte(Byte d, Byte s) {
        const auto sum = static_cast<Byte>(d + s);
        return sum < d ? Byte{255} : sum;
    }
};
struct CombineSub {  // max(0, d - s): the source from the image, never the reverse
    static Byte byte(Byte d, Byte s) { return d > s ? static_cast<Byte>(d - s) : Byte{0}; }
};
// The product is not rescaled: it is saturated as a signed 16-bit value packed into an
// unsigned byte, so 256..32767 gives 255 and 32768 or more (negative in 16 bits) gives 0.
struct CombineProduct {
    static Byte byte(Byte d, Byte s) {
        const auto p = static_cast<std::int16_t>(static_cast<std::uint16_t>(d * s));
        return static_cast<Byte>(std::clamp<std::int16_t>(p, 0, 255));
    }
#if defined(__SSE2__)
    // 16 bytes at once: 16-bit products, then the pack with signed-to-unsigned saturation that
    // is the rule above. The compilers' own vectorisation of `byte` clamps before packing and
    // takes about a quarter longer.
    static __m128i block(__m128i d, __m128i s) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i low = _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero));
        const __m128i high = _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero));
        return _mm_packus_epi16(low, high);
    }
#endif
};
struct CombineAvg {  // (d + s) / 2 rounded down, without the 9-bit sum
    static Byte byte(Byte d, Byte s) { return static_cast<Byte>((d & s) + ((d ^ s) >> 1)); }
};
struct CombineMin {
    static Byte byte(Byte d, Byte s) { return std::min(d, s); }
};
struct CombineMax {
    static Byte byte(Byte d, Byte s) { return std::max(d, s); }
};
// 255 - (255 - d)(255 - s) modulo 256: the product is not divided by 255.
struct CombineInvProduct {
    static Byte byte(Byte d, Byte s) {
        return static_cast<Byte>(255u - static_cast<std::uint16_t>((255 - d) * (255 - s)));
    }
};
struct CombineInvQuotient {  // 255 - (255 - s) / d, integer division; a zero image byte stays 0
    static Byte byte(Byte d, Byte s) { return d == 0 ? d : static_cast<Byte>(255 - (255 - s) / d); }
};
struct CombineQuotient {  // s / (255 - d), integer division; an image byte of 255 stays 255
    static Byte byte(Byte d, Byte s) { return d == 255 ? d : static_cast<Byte>(s / (255 - d)); }
};

// ---- the loop ------------------------------------------------------------------------------

using CombineFunction = void (*)(std::uint8_t*, const std::uint8_t*, std::size_t);

// n bytes of `source` into `destination`; the two must not overlap. Blocks of a fixed length
// (16 pixels) let the compiler vectorise without a run-time overlap check; a mode with a
// hand-written 16-byte `block` uses that instead. The tail serves images of fewer than 16
// pixels, with the plain rule (the tests check both forms against the mode table).
template <typename Mode>
void combineBytes(std::uint8_t* __restrict destination, const std::uint8_t* __restrict source, std::size_t n) {
    constexpr std::size_t BLOCK = 64;
    std::size_t i = 0;
    for (; i + BLOCK <= n; i += BLOCK) {
#if defined(__SSE2__)
        if constexpr (requires(__m128i v) { Mode::block(v, v); }) {
            for (std::size_t k = i; k < i + BLOCK; k += 16) {
                auto* d = reinterpret_cast<__m128i*>(destination + k);
                const auto* s = reinterpret_cast<const __m128i*>(source + k);
                _mm_storeu_si128(d, Mode::block(_mm_loadu_si128(d), _mm_loadu_si128(s)));
            }
            continue;
        }
#endif
        for (std::size_t k = i; k < i + BLOCK; ++k) destination[k] = Mode::byte(destination[k], source[k]);
    }
    for (; i < n; ++i) destination[i] = Mode::byte(destination[i], source[i]);
}

// Indexed by combine mode (BLEND_OR ... BLEND_QUOTIENT).
constexpr CombineFunction COMBINE_MODES[] = {
    combineBytes<CombineOr>,         combineBytes<CombineXor>,         combineBytes<CombineAnd>,
    combineBytes<CombineAdd>,        combineBytes<CombineSub>,         combineBytes<CombineProduct>,
    combineBytes<CombineAvg>,        combineBytes<CombineMin>,         combineBytes<CombineMax>,
    combineBytes<CombineInvProduct>, combineBytes<CombineInvQuotient>, combineBytes<CombineQuotient>,
};
static_assert(std::size(COMBINE_MODES) == BLEND_MODE_COUNT);

}  // namespace

// Combines workPixels words, or fewer when either span is shorter; modes 12-255 change nothing.
void combineLayer(std::span<std::uint32_t> destination, std::span<const std::uint32_t> source, std::uint8_t mode) {
    if (mode >= BLEND_MODE_COUNT) return;
    const auto pixels = static_cast<std::size_t>(std::max(textureWork().workPixels, 0));
    const std::size_t n = std::min({pixels, destination.size(), source.size()});
    COMBINE_MODES[mode](reinterpret_cast<std::uint8_t*>(destination.data()),
                        reinterpret_cast<const std::uint8_t*>(source.data()), n * sizeof(std::uint32_t));
}

}  // namespace orvane
