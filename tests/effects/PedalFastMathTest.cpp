/*
 * Sweeps the fast approximations against the standard library within tight error bounds, then pins
 * a few exact results.
 */
#include "dsp/FastMath.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace rasmet;

TEST(PedalFastMath, ExpLogSqrtAndAsinhMatchTheLibraryAcrossTheRangesInUse)
{
    // Both ends keep the result a normal finite float: about 1.6e-38 at -87 and 1.7e38 at 88.
    for (float x = -87.0f; x <= 88.0f; x += 0.0137f)
        ASSERT_NEAR(fastExp(x), std::exp(x), 3.0e-7f * std::exp(x)) << x;
    // The log crosses zero at 1, so the floor of 1 keeps the tolerance from vanishing there.
    for (float x = 1.0e-30f; x < 1.0e30f; x *= 1.37f)
        ASSERT_NEAR(fastLog(x), std::log(x), 2.0e-7f * std::max(std::abs(std::log(x)), 1.0f)) << x;
    for (float x = 1.0f; x < 1.0e18f; x *= 1.21f)
        ASSERT_NEAR(fastSqrt(x), std::sqrt(x), 2.5e-7f * std::sqrt(x)) << x;
    // The added 1e-3 moves the sweep off 0, which multiplying alone would never leave.
    for (float x = 0.0f; x < 3.0e8f; x = x * 1.5f + 1.0e-3f)
        ASSERT_NEAR(fastAsinh(x), std::asinh(x), 1.0e-6f * std::max(std::asinh(x), 0.1f)) << x;
    // tanh leans on the exponential overflowing for large arguments.
    EXPECT_EQ(fastTanh(1.0e6f), 1.0f);
    EXPECT_EQ(fastTanh(-1.0e30f), -1.0f);
    // Exact equality, where the sweep above would accept a near miss.
    EXPECT_EQ(fastExp(0.0f), 1.0f);
}
