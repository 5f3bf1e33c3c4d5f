// Rounding to the nearest int with halves away from zero.
#include "base/roundtoint.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <random>

TEST(RoundToInt, HalvesAwayFromZero)
{
    // Halves go away from zero on both sides and minus zero gives 0; the ends of the int range are
    // reached, as 2147483646.6 rounds up to INT_MAX and -2147483647.6 down to INT_MIN.
    const struct {
        double x;
        int r;
    } cases[] = {
        {2.5, 3},   {-2.5, -3}, {2.4, 2},       {-2.4, -2},      {0.49999, 0}, {-0.49999, 0},
        {0.5, 1},   {-0.5, -1}, {0.0, 0},       {-0.0, 0},       {1.5, 2},     {-1.5, -2},
        {7.0, 7},   {-7.0, -7}, {2147483646.6, INT_MAX}, {-2147483647.6, INT_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(roundtoint(c.x), c.r) << c.x;
}

TEST(RoundToInt, AgreesWithTheLibraryRoundingOnExactQuarters)
{
    // Multiples of 1/8 are exact, so x + 0.5 adds no rounding of its own.
    std::mt19937 gen(12345);
    // Eighths from -10,000,000 to 10,000,000, where lround also rounds halves away from zero, so
    // both must agree.
    std::uniform_int_distribution<int> eighths(-80000000, 80000000);
    for (int i = 0; i < 20000; ++i) {
        double x = eighths(gen) / 8.0;
        ASSERT_EQ(roundtoint(x), std::lround(x)) << x;
    }
}

TEST(RoundToInt, OutOfRangeAndNotANumber)
{
    // Values beyond the int range, infinity included, clamp to INT_MAX or INT_MIN, and NaN gives
    // 0.
    EXPECT_EQ(roundtoint(1e300), INT_MAX);
    EXPECT_EQ(roundtoint(-1e300), INT_MIN);
    EXPECT_EQ(roundtoint(std::numeric_limits<double>::infinity()), INT_MAX);
    EXPECT_EQ(roundtoint(std::numeric_limits<double>::quiet_NaN()), 0);
}
