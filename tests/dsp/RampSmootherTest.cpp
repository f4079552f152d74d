/*
 * Drives the linear ramp smoother through retargets, skips, jumps and block fills, and compares it
 * with JUCE's linear smoother, with hand-computed values or with a twin that is ticked one sample
 * at a time. The ramp length is set first, then a target, and each tick moves one step and returns
 * the new value. Twins get identical calls up to the point where their paths part, so a difference
 * afterwards comes from the form under test.
 */
#include "dsp/RampSmoother.h"
#include "dsp/GainSmoother.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <vector>

using rasmet::RampSmoother;

namespace
{
// One step of a script run against both smoothers: a new target (NaN for none), then ticks or a skip.
struct Step
{
    float target;
    int ticks;
    bool asSkip;
};
} // namespace

TEST(RampSmoother, FollowsTheFrameworkLinearSmoothedValue)
{
    const float none = std::numeric_limits<float>::quiet_NaN();
    // Ramps last 10 steps, so the targets -2.5, 0.25 and the final -1 arrive after 5, 7 and 9
    // steps and interrupt a running ramp, while the skip of 100 overshoots the end of one.
    const std::vector<Step> script{{1.0f, 3, false},  {none, 2, true},   {-2.5f, 7, false},
                                   {0.25f, 4, false}, {none, 100, true}, {none, 3, false},
                                   {3.0f, 1, true},   {none, 8, false},  {-1.0f, 20, false}};
    RampSmoother ours;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> theirs;
    ours.setRampLength(0.01, 1000.0);
    // JUCE takes the rate first and the seconds second, the reverse of the call above.
    theirs.reset(1000.0, 0.01);

    for (const auto& step : script)
    {
        if (!std::isnan(step.target))
        {
            ours.setTarget(step.target);
            theirs.setTargetValue(step.target);
        }
        if (step.asSkip)
            EXPECT_FLOAT_EQ(ours.skip(step.ticks), theirs.skip(step.ticks));
        else
            for (int i = 0; i < step.ticks; ++i)
                ASSERT_FLOAT_EQ(ours.tick(), theirs.getNextValue());
        EXPECT_EQ(ours.isRamping(), theirs.isSmoothing());
        EXPECT_FLOAT_EQ(ours.currentValue(), theirs.getCurrentValue());
    }
}

TEST(RampSmoother, RampsLinearlyOverFloorOfSecondsTimesRate)
{
    RampSmoother s;
    // 0.0049 s at 1000 Hz is 4.9 steps, cut down to 4, so each tick adds 0.25.
    s.setRampLength(0.0049, 1000.0); // 4 steps
    EXPECT_EQ(s.rampLengthSteps(), 4);
    s.setTarget(1.0f);
    EXPECT_FLOAT_EQ(s.tick(), 0.25f);
    EXPECT_FLOAT_EQ(s.tick(), 0.5f);
    EXPECT_FLOAT_EQ(s.tick(), 0.75f);
    EXPECT_FLOAT_EQ(s.tick(), 1.0f);
    EXPECT_FALSE(s.isRamping());
    EXPECT_EQ(s.tick(), 1.0f);
}

TEST(RampSmoother, RepeatingTheTargetMidRampDoesNotRestartIt)
{
    RampSmoother s;
    s.setRampSteps(10);
    s.setTarget(2.0f);
    s.tick();
    s.tick();
    s.setTarget(2.0f * (1.0f + 0.5f * std::numeric_limits<float>::epsilon()));
    // Two of ten steps are done, leaving 8 and a value of 2 * 2 / 10 = 0.4; a restarted ramp would
    // report 10.
    EXPECT_EQ(s.remainingSteps(), 8);
    EXPECT_FLOAT_EQ(s.currentValue(), 0.4f);
}

TEST(RampSmoother, ZeroLengthJumpsAndSnapEndsTheRamp)
{
    RampSmoother s;
    s.setRampSteps(0);
    s.setTarget(5.0f);
    // With no steps to take, setting the target moves the value at once, without a tick.
    EXPECT_EQ(s.currentValue(), 5.0f);
    EXPECT_FALSE(s.isRamping());

    s.setRampSteps(100);
    s.setTarget(-5.0f);
    s.tick();
    s.snap();
    EXPECT_EQ(s.currentValue(), -5.0f);
    EXPECT_FALSE(s.isRamping());
}

// A row filled in one call holds exactly what ticking would give, across the ramp's end; the gain
// smoother's row likewise.
TEST(RampSmoother, FillWritesWhatTicksWould)
{
    // One of the 12 steps is ticked beforehand, leaving 11: counts 3 and 10 stop inside the ramp,
    // and 40 runs past its end.
    for (int count : {3, 10, 40})
    {
        SCOPED_TRACE(testing::Message() << "count " << count);
        RampSmoother filled, ticked;
        rasmet::GainSmoother filledGain, tickedGain;
        for (auto* ramp : {&filled, &ticked})
        {
            ramp->setRampSteps(12);
            ramp->setTarget(0.7f);
            ramp->tick();
        }
        for (auto* gain : {&filledGain, &tickedGain})
        {
            gain->setRampSteps(12);
            gain->setTarget(-20.0f);
            gain->tick();
        }
        std::vector<float> row(static_cast<size_t>(count)), gainRow(row.size());
        filled.fill(row.data(), count);
        filledGain.fill(gainRow.data(), count);
        for (size_t i = 0; i < row.size(); ++i)
        {
            ASSERT_EQ(row[i], ticked.tick()) << i;
            ASSERT_EQ(gainRow[i], tickedGain.tick()) << i;
        }
        EXPECT_EQ(filled.isRamping(), ticked.isRamping());
        // One more tick on each side shows that the fill also left the right state behind; after a
        // count of 10 it is the ramp's last step.
        EXPECT_EQ(filled.tick(), ticked.tick());
        EXPECT_EQ(filledGain.tick(), tickedGain.tick());
    }
}
