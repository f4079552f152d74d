#include "dsp/StereoDcBlocker.h"
#include "dsp/OnePole.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace rasmet
{

// Runs of every length around the vector width must give the bits of the one-frame recurrence on
// both channels, signed zeros included, with the state carried from run to run.
TEST(StereoDcBlocker, RunsGiveTheFrameByFrameBits)
{
    const int runLengths[] = {0, 1, 3, 4, 5, 7, 8, 64, 2, 67, 6};
    StereoDcBlocker byRun, byFrame;
    byRun.setCoefficient(onePoleCoefficient(5.0, 48000.0));
    byFrame.setCoefficient(onePoleCoefficient(5.0, 48000.0));
    int k = 0;
    for (const int n : runLengths)
    {
        std::vector<float> left(static_cast<size_t>(n)), right(static_cast<size_t>(n));
        for (size_t i = 0; i < left.size(); ++i, ++k)
        {
            // A DC offset under a tone, with exact and negative zeros between.
            const auto t = static_cast<float>(k);
            left[i] = k % 9 < 2 ? -0.0f : 0.3f + 0.5f * std::sin(0.01f * t);
            right[i] = k % 7 == 3 ? 0.0f : -0.2f - 0.9f * std::cos(0.03f * t);
        }
        auto expectedLeft = left, expectedRight = right;
        for (size_t i = 0; i < left.size(); ++i)
            byFrame.process(&expectedLeft[i], &expectedRight[i], 1);
        byRun.process(left.data(), right.data(), n);
        for (size_t i = 0; i < left.size(); ++i)
        {
            ASSERT_EQ(std::signbit(left[i]), std::signbit(expectedLeft[i])) << "run " << n << " sample " << i;
            ASSERT_EQ(left[i], expectedLeft[i]) << "run " << n << " sample " << i;
            ASSERT_EQ(std::signbit(right[i]), std::signbit(expectedRight[i]))
                << "run " << n << " sample " << i;
            ASSERT_EQ(right[i], expectedRight[i]) << "run " << n << " sample " << i;
        }
    }
}

// A constant input decays to nothing, and a reset clears the state a step leaves behind.
TEST(StereoDcBlocker, RemovesAConstantAndResetsClear)
{
    StereoDcBlocker blocker;
    blocker.setCoefficient(onePoleCoefficient(5.0, 48000.0));
    EXPECT_TRUE(blocker.isClear());
    std::vector<float> left(48000, 0.5f), right(48000, -0.25f);
    blocker.process(left.data(), right.data(), static_cast<int>(left.size()));
    EXPECT_FLOAT_EQ(left.front(), 0.5f);
    EXPECT_FLOAT_EQ(right.front(), -0.25f);
    EXPECT_LT(std::abs(left.back()), 0.5f * 1e-9f);
    EXPECT_LT(std::abs(right.back()), 0.25f * 1e-9f);
    EXPECT_FALSE(blocker.isClear());
    blocker.reset();
    EXPECT_TRUE(blocker.isClear());
}

} // namespace rasmet
