/*
 * Sweeps the fast tanh against std::tanh in small steps, then pins zero, a tiny input and deep
 * saturation exactly.
 */
#include "effects/FastTanh.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(FastTanh, StaysWithinFloatRoundingOfTheLibraryCurve)
{
    float worstAbsolute = 0.0f;
    float worstRelative = 0.0f;
    for (float x = -12.0f; x <= 12.0f; x += 0.00137f)
    {
        const float ours = rasmet::fastTanh(x);
        const float reference = std::tanh(x);
        worstAbsolute = std::max(worstAbsolute, std::abs(ours - reference));
        // Guards the division near zero, where the absolute bound alone would accept 0 for x =
        // 1e-7.
        if (std::abs(reference) > 1e-30f)
            worstRelative = std::max(worstRelative, std::abs(ours - reference) / std::abs(reference));
    }
    EXPECT_LT(worstAbsolute, 3e-7f);
    EXPECT_LT(worstRelative, 3e-6f);
    EXPECT_EQ(rasmet::fastTanh(0.0f), 0.0f);
    EXPECT_EQ(rasmet::fastTanh(-1e-20f), -1e-20f);
    EXPECT_EQ(rasmet::fastTanh(50.0f), 1.0f);
}
