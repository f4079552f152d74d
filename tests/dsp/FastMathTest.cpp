/*
 * Measures the fast tanh, atan and sine against the standard library by sweeping dense grids of
 * inputs and keeping the worst error, then pins single results at zero and far out on the curves.
 * The two atan forms are also compared with each other, on bit patterns instead of a tolerance. No
 * state is shared, so each test can run alone.
 */
#include "dsp/FastMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

TEST(FastMath, TanhStaysWithinFloatRoundingOfTheLibraryCurve)
{
    float worstAbsolute = 0.0f;
    float worstRelative = 0.0f;
    for (float x = -12.0f; x <= 12.0f; x += 0.00137f)
    {
        const float ours = rasmet::fastTanh(x);
        const float reference = std::tanh(x);
        worstAbsolute = std::max(worstAbsolute, std::abs(ours - reference));
        // Near zero the reference can vanish, and dividing by it would give infinity or NaN
        // instead of an error measure.
        if (std::abs(reference) > 1e-30f)
            worstRelative = std::max(worstRelative, std::abs(ours - reference) / std::abs(reference));
    }
    EXPECT_LT(worstAbsolute, 3e-7f);
    EXPECT_LT(worstRelative, 3e-6f);
    EXPECT_EQ(rasmet::fastTanh(0.0f), 0.0f);
    // The cubic term of tanh, about 1e-60 here, is far below float range, so the input itself is
    // the correctly rounded answer.
    EXPECT_EQ(rasmet::fastTanh(-1e-20f), -1e-20f);
    EXPECT_EQ(rasmet::fastTanh(50.0f), 1.0f);
}

TEST(FastMath, AtanStaysWithinFloatRoundingOfTheLibraryCurve)
{
    float worst = 0.0f;
    for (float x = -60.0f; x <= 60.0f; x += 0.00311f)
        worst = std::max(worst, std::abs(rasmet::fastAtan(x) - std::atan(x)));
    EXPECT_LT(worst, 3e-7f);
    EXPECT_EQ(rasmet::fastAtan(0.0f), 0.0f);
    EXPECT_NEAR(rasmet::fastAtan(1e30f), std::atan(1e30f), 2e-7f);
    EXPECT_NEAR(rasmet::fastAtan(-1.0f), -0.78539816f, 1e-7f);
}

// The branch-free atan gives fastAtan's bits everywhere, at the reduction thresholds and for signed zeros.
TEST(FastMath, SelectedAtanGivesTheBranchingAtansBits)
{
    const auto bitsOf = [](float x)
    {
        // Comparing floats with == would accept 0.0f for -0.0f, whose bits differ in the sign.
        std::uint32_t b;
        std::memcpy(&b, &x, sizeof b);
        return b;
    };
    std::vector<float> xs = {0.0f,    -0.0f,       1e-30f,
                             -1e-30f, 0.41421356f, 2.41421356f,
                             1e30f,   -1e30f,      std::numeric_limits<float>::infinity()};
    for (const float edge : {0.4142135623730950f, 2.414213562373095f})
        for (const float x : {std::nextafter(edge, 0.0f), edge, std::nextafter(edge, 10.0f)})
        {
            xs.push_back(x);
            xs.push_back(-x);
        }
    for (float x = -40.0f; x <= 40.0f; x += 0.000917f)
        xs.push_back(x);
    for (const float x : xs)
        ASSERT_EQ(bitsOf(rasmet::fastAtanSelected(x)), bitsOf(rasmet::fastAtan(x))) << x;
}

// Over the modulator's phases (0 to 3 pi, the stereo offset included) the double sine stays within
// about one ulp of the library's, and rounded to float it gives the library's value.
TEST(FastMath, SinRoundsToTheLibrarysFloat)
{
    double worst = 0.0;
    int floatMismatches = 0;
    for (int i = 0; i <= 2000000; ++i)
    {
        const double x = 3.0 * 3.141592653589793 * i / 2000000.0 + 1e-9 * (i % 7);
        const double ours = rasmet::fastSin(x);
        const double reference = std::sin(x);
        worst = std::max(worst, std::abs(ours - reference));
        // Counted instead of asserted, so one bad input does not end the sweep; a tiny double
        // error can still flip the float near a rounding boundary.
        floatMismatches += static_cast<float>(ours) != static_cast<float>(reference);
    }
    EXPECT_LT(worst, 3e-16);
    EXPECT_EQ(floatMismatches, 0);
    EXPECT_EQ(rasmet::fastSin(0.0), 0.0);
}
