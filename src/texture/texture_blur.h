// TEX_BLUR internals, for the blur itself (texture_blur.cpp) and its tests: the kernel builder
// and the two passes, in a plain version and packed versions (SSE2, AVX2) that give the same
// bytes.
#pragma once

#include <cstdint>
#include <span>

#include "texture/texture_work.h"

namespace orvane::blur {

// Fills blurKernel and blurWeights of `work` for a radius (pixels, not 0) and a gain, and
// returns j: the 2j weights apply to the pixels -j to j - 1 away (1 <= j <= 62).
int buildBlurKernel(TextureWork& work, std::int32_t radius, std::int32_t gain);

enum class BlurAxis { rows, columns };

// Instruction sets of the packed passes; each gives the same bytes as the plain pass.
enum class BlurIsa { plain, sse2, avx2 };
// The widest one this processor runs.
BlurIsa bestBlurIsa();

// One pass over a size x size image (size a power of two up to 512) from `source` to
// `target`, along rows or along columns, wrapping around the edges: for every pixel and byte,
// acc starts at 0 and adds the low 16 bits of (byte of the pixel m - j away) x (weight m) with
// unsigned saturation at 65535; the byte becomes acc >> 8. source and target must not overlap.
// `isa` picks the version (images too narrow for it use a narrower one).
void blurPass(const std::uint32_t* source, std::uint32_t* target, std::int32_t size,
              std::span<const std::int32_t> weights, BlurAxis axis, BlurIsa isa);
// The plain version, one pixel and one byte at a time.
void blurPassPlain(const std::uint32_t* source, std::uint32_t* target, std::int32_t size,
                   std::span<const std::int32_t> weights, BlurAxis axis);

}  // namespace orvane::blur
