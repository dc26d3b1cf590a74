// TEX_PLASMA: the sum of a horizontal and a vertical cosine wave, drawn into the generator layer.
//
// Parameters: p0, p1 phase shifts (2 pi p / W), p3, p4 horizontal and vertical frequencies in
// 32nds of a period per texture width, p6, p7, p8 red, green, blue at full wave. For pixel (x, y)
//   rowPart = float(0.5 + 0.25 cos((y + 1) step p4 + phaseY))
//   v       = rowPart + 0.25 cos((x + 1) step p3 + phaseX)           (double, 0..1)
// and the word is red << 24 | red << 16 | green << 8 | blue with red = round(v p6) (nearest,
// ties to even), so alpha equals red. The phases and the step are rounded to 32-bit floats; all
// other work is double. The column term depends on x alone and is computed once per column, the
// row term once per row: the same arguments give the same cosines, so the bytes are those of
// the per-pixel formula.
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "scene/demo_math.h"
#include "texture/texture_generator_math.h"
#include "texture/texture_ops.h"

namespace orvane {

using namespace generator;

namespace {

// The phase constant is the short pi of scene/demo_math.h (3.1415901184...), not pi.
constexpr float PLASMA_PI = SHORT_PI;

float plasmaPhase(float invSize, float shift) {
    return static_cast<float>(2.0 * static_cast<double>(invSize) * static_cast<double>(shift) *
                              static_cast<double>(PLASMA_PI));
}

// 0.25 cos((i + 1) step frequency + phase), the term of column or row i.
double waveTerm(std::int32_t i, float step, float frequency, float phase) {
    const double angle = static_cast<double>(i + 1) * static_cast<double>(step) * static_cast<double>(frequency) +
                         static_cast<double>(phase);
    return 0.25 * std::cos(angle);
}

}  // namespace

void generatePlasma(TexturePixels target, const Operation& op) {
    const TextureWork& work = textureWork();
    if (!layerFits(target, work)) return;
    const std::int32_t W = work.workSize;
    constexpr OpParams P = opParams(TEXTURE_OPS, TEX_PLASMA);
    const float phaseX = plasmaPhase(work.workInvSize, op.param(P["phase_x"]));
    const float phaseY = plasmaPhase(work.workInvSize, op.param(P["phase_y"]));
    const auto step = static_cast<float>(std::numbers::pi * 0.0625 * static_cast<double>(work.workInvSize));
    const float freqX = op.param(P["freq_x"]), freqY = op.param(P["freq_y"]);
    const auto red = static_cast<double>(op.param(P["red"]));
    const auto green = static_cast<double>(op.param(P["green"]));
    const auto blue = static_cast<double>(op.param(P["blue"]));

    std::array<double, MAX_TEXTURE_SIZE> columnTerm;
    for (std::int32_t x = 0; x < W; ++x) columnTerm[static_cast<std::size_t>(x)] = waveTerm(x, step, freqX, phaseX);

    // v lies in 0..1 (rowPart in 0.25..0.75, the column term in -0.25..0.25), so colours of
    // magnitude up to 2^30 always round inside the 32-bit range and skip the range test; larger
    // ones and NaN take the tested rounding. Both give the same bytes where both apply. A
    // non-finite phase or frequency makes v NaN (the cosine of an infinite or NaN angle), which
    // only the tested rounding turns into its defined INT32_MIN.
    const auto drawRows = [&](auto round) {
        for (std::int32_t y = 0; y < W; ++y) {
            const auto rowPart = static_cast<double>(static_cast<float>(0.5 + waveTerm(y, step, freqY, phaseY)));
            std::uint32_t* row = target.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(W);
            for (std::int32_t x = 0; x < W; ++x) {
                const double v = rowPart + columnTerm[static_cast<std::size_t>(x)];
                const std::int32_t r = round(v * red);
                row[x] = packArgb(r, r, round(v * green), round(v * blue));
            }
        }
    };
    constexpr double SMALL = 1073741824.0;  // 2^30
    const bool finiteWaves =
        std::isfinite(phaseX) && std::isfinite(phaseY) && std::isfinite(freqX) && std::isfinite(freqY);
    if (finiteWaves && std::fabs(red) <= SMALL && std::fabs(green) <= SMALL && std::fabs(blue) <= SMALL)
        drawRows(roundSmallToInt32);
    else
        drawRows(roundToInt32);
}

}  // namespace orvane
