// The texture distortions: TEX_ROTOZOOM and TEX_TWIRL. Each copies the image into the generator
// layer and computes every pixel of the image from a sampling position in that copy, with the
// sampler the operation's smooth flag and edge mode choose (texture_sampling.h).
//
// Sampling positions are 32-bit floats in pixels; the arithmetic that makes them is double
// except where a value is rounded to a 32-bit float, which the code marks with static_cast<float>.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "texture/texture_filter_math.h"
#include "texture/texture_ops.h"
#include "texture/texture_sampling.h"
#include "texture/texture_work.h"

namespace orvane {

using filter::intParam;
using filter::wrapAdd;
using filter::wrapSub;

namespace {

constexpr double PI = std::numbers::pi;

// Copies the image into the generator layer and returns that copy as the sampling source.
sampling::SampleGrid copyToGeneratorLayer(TexturePixels image, TextureWork& work) {
    std::memcpy(work.generatorLayer.data(), image.data(),
                static_cast<std::size_t>(work.workPixels) * sizeof(std::uint32_t));
    return sampling::sampleGrid(work.generatorLayer.data(), work.workSize);
}

}  // namespace

// ---- TEX_ROTOZOOM -----------------------------------------------------------------------------
// Rotation by -p6 x pi / 128, sampling step (p3 + 64) / 64 pixels, and a scroll of (128 - p0,
// 128 - p1) 256ths of the edge; p0 = p1 = 128, p3 = p6 = 0 maps the image onto itself.

namespace {

struct RotozoomMatrix {
    float m00, m01, m10, m11;
};

RotozoomMatrix rotozoomMatrix(std::int32_t angle, std::int32_t zoom) {
    const auto s = static_cast<float>(static_cast<double>(zoom) / 64.0);
    if (angle == 0) return {-s, 0.0f, 0.0f, -s};  // a half turn with exact factors
    const auto a = static_cast<double>(static_cast<float>(static_cast<double>(wrapSub(128, angle)) / 128.0 * PI));
    const auto cosine = static_cast<float>(std::cos(a) * s);
    return {cosine, static_cast<float>(-std::sin(a) * s), static_cast<float>(std::sin(a) * s), cosine};
}

}  // namespace

void distortRotozoom(TexturePixels image, const Operation& op) {
    TextureWork& work = textureWork();
    if (!filter::workFits(image, work)) return;
    const std::int32_t w = work.workSize;
    constexpr OpParams P = opParams(TEXTURE_OPS, TEX_ROTOZOOM);
    const std::int32_t cx = filter::scaleSigned256(intParam(op, P["x"]), w);
    const std::int32_t cy = filter::scaleSigned256(intParam(op, P["y"]), w);
    const std::int32_t angle = wrapAdd(intParam(op, P["angle"]), 128);
    std::int32_t zoom = wrapAdd(intParam(op, P["zoom"]), 64);
    if (zoom == 0) zoom = 1;
    const sampling::SampleGrid grid = copyToGeneratorLayer(image, work);
    const RotozoomMatrix m = rotozoomMatrix(angle, zoom);
    const auto ox = static_cast<double>(wrapSub(w, cx));
    const auto oy = static_cast<double>(wrapSub(w, cy));
    const std::int32_t half = w / 2;

    // u = float(i m00 + j m01 + ox) and v = float(i m10 + j m11 + oy), summed left to right in
    // double; the products are exact in double, so the column terms are made once.
    std::array<double, MAX_TEXTURE_SIZE> columnU{}, columnV{};
    for (std::int32_t i = -half; i < half; ++i) {
        columnU[static_cast<std::size_t>(i + half)] = static_cast<double>(i) * static_cast<double>(m.m00);
        columnV[static_cast<std::size_t>(i + half)] = static_cast<double>(i) * static_cast<double>(m.m10);
    }
    const auto n = static_cast<std::size_t>(2 * half);
    std::array<float, MAX_TEXTURE_SIZE> u{}, v{};
    sampling::withSampler(work.smooth, work.edgeMode, [&](const auto& sample) {
        for (std::int32_t j = -half; j < half; ++j) {
            const double rowU = static_cast<double>(j) * static_cast<double>(m.m01);
            const double rowV = static_cast<double>(j) * static_cast<double>(m.m11);
            for (std::size_t i = 0; i < n; ++i) {
                u[i] = static_cast<float>(columnU[i] + rowU + ox);
                v[i] = static_cast<float>(columnV[i] + rowV + oy);
            }
            sample.row(grid, u.data(), v.data(), n,
                       image.data() + static_cast<std::size_t>(j + half) * static_cast<std::size_t>(w));
        }
    });
}

// ---- TEX_TWIRL --------------------------------------------------------------------------------
// Points at distance d from the centre turn by (1 + cos(pi min(d, R) / R)) x k radians, with
// k = (128 - p3) / 32 and R = p6 in 256ths of the edge: 2k at the centre, nothing from R on.
// The centre is pixel (half - 128 + p0, half - 128 + p1); p0 and p1 are pixels, not 256ths.

namespace {

// Inside the radius the bend depends only on x^2 + y^2, which takes far fewer values than
// there are pixels (16,096 for the 205,857 pixels of a disc of radius 256): each value below
// the cache size is computed once per operation. 2^17 covers a 512 texture twirled about its
// centre.
constexpr std::size_t BEND_CACHE_SIZE = std::size_t{1} << 17;
std::array<double, BEND_CACHE_SIZE> bendCache;  // NaN: not computed yet (no bend is NaN)

}  // namespace

void distortTwirl(TexturePixels image, const Operation& op) {
    TextureWork& work = textureWork();
    if (!filter::workFits(image, work)) return;
    constexpr OpParams P = opParams(TEXTURE_OPS, TEX_TWIRL);
    const std::int32_t radius = intParam(op, P["radius"]);
    if (radius == 0) return;
    const std::uint32_t scaledRadius = filter::scaled256(radius, work.workLog2);
    if (scaledRadius == 0) return;
    const sampling::SampleGrid grid = copyToGeneratorLayer(image, work);
    const std::int32_t w = work.workSize;
    const std::int32_t half = w / 2;
    // Coordinates relative to the centre, in 64 bits so that no centre parameter can overflow:
    // pixel (px, py) is at (x0 + px, y0 + py), and u, v are offsets from (x0, y0).
    const std::int64_t x0 = 128 - static_cast<std::int64_t>(intParam(op, P["x"])) - half;
    const std::int64_t y0 = 128 - static_cast<std::int64_t>(intParam(op, P["y"])) - half;
    const auto offX = static_cast<double>(-x0);
    const auto offY = static_cast<double>(-y0);
    const auto k =
        static_cast<double>(static_cast<float>(static_cast<double>(wrapSub(128, intParam(op, P["amount"]))) * 0.03125));
    const auto r = static_cast<double>(scaledRadius);
    const double outerBend = 1.0 + std::cos(PI * r / r);  // the bend from distance R on (min(d, R) = R)
    const double cached = std::min(r * r, static_cast<double>(BEND_CACHE_SIZE));  // x^2 + y^2 below R^2
    std::fill_n(bendCache.begin(), static_cast<std::size_t>(cached), std::numeric_limits<double>::quiet_NaN());
    const auto bendAt = [&](double squared, double d) {
        if (!(d < r)) return outerBend;
        if (squared >= cached) return 1.0 + std::cos(PI * d / r);
        double& bend = bendCache[static_cast<std::size_t>(squared)];
        if (std::isnan(bend)) bend = 1.0 + std::cos(PI * d / r);
        return bend;
    };

    const auto n = static_cast<std::size_t>(2 * half);
    std::array<float, MAX_TEXTURE_SIZE> u{}, v{};
    sampling::withSampler(work.smooth, work.edgeMode, [&](const auto& sample) {
        for (std::size_t py = 0; py < n; ++py) {
            const auto y = static_cast<double>(y0 + static_cast<std::int64_t>(py));
            for (std::size_t px = 0; px < n; ++px) {
                const auto x = static_cast<double>(x0 + static_cast<std::int64_t>(px));
                const double squared = x * x + y * y;  // exact below 2^53, so exact in the cache
                const double d = std::sqrt(squared);
                const double theta = bendAt(squared, d) * k + std::atan2(y, x);
                const auto distance = static_cast<double>(static_cast<float>(d));
                u[px] = static_cast<float>(distance * std::cos(theta) + offX);
                v[px] = static_cast<float>(distance * std::sin(theta) + offY);
            }
            sample.row(grid, u.data(), v.data(), n, image.data() + py * static_cast<std::size_t>(w));
        }
    });
}

}  // namespace orvane
