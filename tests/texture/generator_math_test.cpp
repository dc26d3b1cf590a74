// The generators' rounding without a library call, with and without its range test, checked
// against std::nearbyint (the plain version) on ties, the edges of the 32-bit range and many
// values of every magnitude.
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "texture/texture_generator_math.h"

namespace orvane {
namespace {

std::int32_t plainRound(double v) {
    const double r = std::nearbyint(v);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(r);
}

TEST(GeneratorRounding, MatchesNearbyintOnTiesRangeEdgesAndNonNumbers) {
    const double values[] = {
        0.5,
        1.5,
        2.5,
        -0.5,
        -1.5,
        -2.5,
        0.49999999999999994,
        -0.49999999999999994,
        4503599627370495.5,
        2147483646.5,
        2147483647.0,
        2147483647.49,
        2147483647.5,
        2147483648.0,
        -2147483647.5,
        -2147483648.0,
        -2147483648.5,
        -2147483648.51,
        -2147483649.5,
        1e300,
        -1e300,
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::denorm_min(),
    };
    for (double v : values) EXPECT_EQ(generator::roundToInt32(v), plainRound(v)) << std::hexfloat << v;
}

TEST(GeneratorRounding, MatchesNearbyintOnValuesOfEveryMagnitude) {
    std::mt19937_64 random(20021);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-30, 34);
    std::int64_t wrong = 0;
    for (int i = 0; i < 200000; ++i) {
        const double v = std::ldexp(mantissa(random), exponent(random));
        const double half = std::floor(v) + 0.5;  // a tie near v as well
        wrong += generator::roundToInt32(v) != plainRound(v);
        wrong += generator::roundToInt32(half) != plainRound(half);
        if (std::fabs(half) <= 1073741824.0) {  // the untested variant's domain
            wrong += generator::roundSmallToInt32(v) != plainRound(v);
            wrong += generator::roundSmallToInt32(half) != plainRound(half);
        }
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace orvane
