/*
 * Checks the delay classes by feeding them sequences whose delayed values can be worked out by
 * hand, then holds the block forms to the bits of the sample-by-sample forms. The fractional line
 * is written first and read at delays counted back from the newest sample, which lies at delay 1.
 * The latency-aligned delays take an input and return an older one in the same call, so their
 * tests carry a running sample index from run to run. The one-pole filter's coefficient and
 * settling are checked last.
 */
#include "dsp/FractionalDelayLine.h"
#include "dsp/AlignedDryTap.h"
#include "dsp/LatencyAlignedDelay.h"
#include "dsp/OnePole.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace rasmet;

TEST(FractionalDelayLine, ReadsWholeAndFractionalDelaysOfEarlierWrites)
{
    FractionalDelayLine line;
    line.setLength(16);
    for (int i = 1; i <= 20; ++i) // wraps once
        line.write(static_cast<float>(i));

    // After 20 writes the expected value is 21 minus the delay, once the delay is limited to 1
    // through 14, two less than the length: 3.25 gives 17.75, while 0.2 reads as 1 and 40 as 14.
    struct Case
    {
        float delay;
        float expected;
    };
    // Writes 20, 19, 18 ... lie at delays 1, 2, 3 ...; a fractional delay interpolates between neighbours.
    const Case cases[] = {{1.0f, 20.0f}, {2.0f, 19.0f}, {1.5f, 19.5f}, {3.25f, 17.75f},
                          {14.0f, 7.0f}, {0.2f, 20.0f}, {40.0f, 7.0f}, {13.5f, 7.5f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(line.read(c.delay), c.expected) << "delay " << c.delay;
}

TEST(FractionalDelayLine, SizesFromSecondsAndKeepsFractionsOnLongLines)
{
    FractionalDelayLine line;
    line.setMaximumDelay(4.0, 48000.0);
    // The length is the delay in samples plus 4, so a zero maximum still leaves a usable line of
    // 4.
    EXPECT_EQ(line.length(), 4 + 192000);

    FractionalDelayLine tiny;
    tiny.setMaximumDelay(0.0, 48000.0);
    EXPECT_EQ(tiny.length(), 4);

    // Fewer writes than the length, so nothing is overwritten. Delay d holds write 190000 - d:
    // 180000 finds the even index 10000, and 180001 the odd 9999.
    for (int i = 0; i < 190000; ++i)
        line.write(static_cast<float>(i % 2)); // last write (i = 189999) is 1
    // Delay 180000 holds 0 and 180001 holds 1, so a lost fraction would show.
    EXPECT_NEAR(line.read(180000.25f), 0.25f, 1e-3f);
}

TEST(FractionalDelayLine, EmptyReadsZeroAndAdvanceMatchesWritingSilence)
{
    // A line never given a length has nowhere to store. Reading gives zero, and the write and the
    // advance only have to return.
    FractionalDelayLine empty;
    EXPECT_EQ(empty.read(3.0f), 0.0f);
    empty.write(1.0f);
    empty.advance(5);

    FractionalDelayLine written, advanced;
    written.setLength(10);
    advanced.setLength(10);
    for (int i = 0; i < 23; ++i)
        written.write(0.0f);
    // 23 goes past the length of 10, so the single jump must wrap as the repeated writes did.
    advanced.advance(23);
    EXPECT_EQ(written.writePosition(), advanced.writePosition());
}

// A run of reads at one delay, and a run with a delay of its own at every read, give readAfter's bits
// at every step, from every write position (so runs cross the ring's wrap at every offset), for
// clamped delays and runs longer than the store.
TEST(FractionalDelayLine, RunOfReadsMatchesReadAfterAcrossTheWrap)
{
    for (const int length : {13, 16})
    {
        FractionalDelayLine line;
        line.setLength(length);
        // Consecutive values differ by 7 or 4 (-4.5, 2.5, -1.5, 5.5), so a read that picks the
        // wrong neighbour cannot match by luck.
        for (int i = 0; i < 16; ++i)
            line.write(static_cast<float>((i * 7) % 11) - 4.5f);
        for (int position = 0; position < 16; ++position)
        {
            for (const float delay : {0.2f, 1.0f, 1.5f, 3.75f, 9.0f, 10.3f, 11.0f, 14.6f, 40.0f})
                for (const int n : {1, 4, 9, 16, 40})
                {
                    float run[40], each[40], delays[40];
                    line.readRunAfter(delay, run, n);
                    // Delays that differ at every read: the given one, stepped by about a third.
                    for (int s = 0; s < n; ++s)
                        delays[s] = delay + 0.34f * static_cast<float>((s * 5) % 7) - 1.0f;
                    // The delays run from 1 below the given one to 1.04 above it. With 0.2 the
                    // first is -0.8, so clamping has to happen per read and not once per run.
                    line.readEachAfter(delays, each, n);
                    for (int s = 0; s < n; ++s)
                    {
                        // Nothing is written between the run calls and these reads, so all forms
                        // see the same stored samples and position.
                        ASSERT_EQ(run[s], line.readAfter(s, delay))
                            << "length " << length << " position " << position << " delay " << delay
                            << " run " << n << " read " << s;
                        ASSERT_EQ(each[s], line.readAfter(s, delays[s]))
                            << "length " << length << " position " << position << " delay " << delays[s]
                            << " each of " << n << " read " << s;
                    }
                }
            // Moves the next round's starting position on by one and replaces a stored sample with
            // a new value.
            line.write(static_cast<float>(position) * 0.37f);
        }
    }

    FractionalDelayLine empty;
    // Preset to nonzero values: arrays left untouched would sum to 12 and fail the check for zero.
    float run[3] = {1.0f, 2.0f, 3.0f}, each[3] = {1.0f, 2.0f, 3.0f};
    const float delays[3] = {2.0f, 2.5f, 3.0f};
    empty.readRunAfter(2.0f, run, 3);
    empty.readEachAfter(delays, each, 3);
    EXPECT_EQ(run[0] + run[1] + run[2] + each[0] + each[1] + each[2], 0.0f);
}

TEST(LatencyAlignedDelay, ReturnsTheInputOfLatencySamplesEarlier)
{
    struct Case
    {
        int latency;
        LatencyAlignedDelay::BelowOneSample mode;
        int expectedDelay;
    };
    // The mode matters only at latency 0, where the input either passes straight through or comes
    // out one sample late.
    const Case cases[] = {{7, LatencyAlignedDelay::BelowOneSample::passThrough, 7},
                          {1, LatencyAlignedDelay::BelowOneSample::passThrough, 1},
                          {0, LatencyAlignedDelay::BelowOneSample::passThrough, 0},
                          {0, LatencyAlignedDelay::BelowOneSample::delayOneSample, 1},
                          {5, LatencyAlignedDelay::BelowOneSample::delayOneSample, 5}};
    for (const auto& c : cases)
    {
        LatencyAlignedDelay dry;
        dry.prepare(c.latency, c.mode);
        for (int i = 0; i < 40; ++i)
        {
            // With a delay of 7, outputs 0 to 6 are zero and output 7 is 1, the first input.
            const float expected = i >= c.expectedDelay ? static_cast<float>(i - c.expectedDelay + 1) : 0.0f;
            ASSERT_EQ(dry.process(0, static_cast<float>(i + 1)), expected) << "latency " << c.latency;
            // The second channel carries the negated signal, so a store shared between channels
            // would show at once.
            ASSERT_EQ(dry.process(1, -static_cast<float>(i + 1)), -expected);
        }
        dry.reset();
        // The 40 earlier inputs must be gone after the reset; with no delay the new input appears
        // immediately.
        EXPECT_EQ(dry.process(0, 9.0f), c.expectedDelay == 0 ? 9.0f : 0.0f);
    }
}

// The run form must give the bits of the sample-by-sample form, signed zeros included, whether a
// run is shorter or longer than the delay or than the whole store.
TEST(LatencyAlignedDelay, RunsGiveTheSampleBySampleBits)
{
    const float signs[] = {0.0f, -0.0f, 0.25f, -0.0f, -0.5f, 0.0f, -0.0f, 1.0f};
    // Lengths 5, 6 and 7 fall below, on and above a latency of 6, and 100 exceeds even the latency
    // of 70.
    const int runLengths[] = {1, 3, 5, 6, 7, 16, 40, 3, 100, 2};
    for (const int latency : {0, 1, 5, 6, 70})
        for (const auto mode : {LatencyAlignedDelay::BelowOneSample::passThrough,
                                LatencyAlignedDelay::BelowOneSample::delayOneSample})
        {
            LatencyAlignedDelay bySample, byRun, inPlace;
            bySample.prepare(latency, mode);
            byRun.prepare(latency, mode);
            inPlace.prepare(latency, mode);
            // The studio chain's stereo tap gives the pass-through form's samples.
            const bool studioTap = mode == LatencyAlignedDelay::BelowOneSample::passThrough;
            AlignedDryTap stereoTap;
            stereoTap.prepare(latency);
            // Runs on across the blocks, so the input pattern does not restart with each one.
            int k = 0;
            for (const int n : runLengths)
            {
                float input[100], expected[100], got[100], overwritten[100];
                for (int i = 0; i < n; ++i, ++k)
                    input[i] = signs[k % 8] * static_cast<float>(1 + k % 3);
                for (int i = 0; i < n; ++i)
                    expected[i] = bySample.process(0, input[i]);
                byRun.process(0, input, got, n);
                std::copy_n(input, n, overwritten);
                inPlace.processInPlace(1, overwritten, n);
                // An ASSERT inside a lambda leaves only the lambda, so the remaining forms are
                // still checked after a failure.
                const auto expectSame = [&](const float* run, const char* form)
                {
                    for (int i = 0; i < n; ++i)
                    {
                        ASSERT_EQ(std::signbit(run[i]), std::signbit(expected[i]))
                            << form << " latency " << latency << " run " << n << " sample " << i;
                        ASSERT_EQ(run[i], expected[i]) << form << " latency " << latency << " run " << n;
                    }
                };
                expectSame(got, "line");
                expectSame(overwritten, "in place");
                if (studioTap)
                {
                    float stereo[100], mirrored[100], stereoMirrored[100];
                    for (int i = 0; i < n; ++i)
                        mirrored[i] = -input[i];
                    stereoTap.process(input, mirrored, stereo, stereoMirrored, n);
                    expectSame(stereo, "stereo tap");
                    for (int i = 0; i < n; ++i)
                        ASSERT_EQ(stereoMirrored[i], -expected[i]);
                }
            }
            // All have seen the same 183 samples, in place on channel 1 and the others on channel
            // 0, so their answers about silence must agree.
            EXPECT_EQ(byRun.isSilent(), bySample.isSilent());
            EXPECT_EQ(inPlace.isSilent(), bySample.isSilent());
            if (studioTap)
            {
                EXPECT_EQ(stereoTap.isSilent(), bySample.isSilent());
            }
        }
}

TEST(OnePoleCoefficient, IsExpOfTheClampedCutoff)
{
    constexpr double twoPi = 6.283185307179586;
    EXPECT_FLOAT_EQ(onePoleCoefficient(1000.0, 48000.0),
                    static_cast<float>(std::exp(-twoPi * 1000.0 / 48000.0)));
    // Cutoffs are limited at both ends: 1 Hz gives the coefficient of 5 Hz, and 40 kHz that of
    // 0.45 times the rate, 21600 Hz.
    EXPECT_FLOAT_EQ(onePoleCoefficient(1.0, 48000.0), onePoleCoefficient(5.0, 48000.0));
    EXPECT_FLOAT_EQ(onePoleCoefficient(40000.0, 48000.0), static_cast<float>(std::exp(-twoPi * 0.45)));

    // The low-pass settles on a constant input.
    float state = 0.0f;
    // Each step covers about 0.13 time constants, so 2000 steps leave only float rounding between
    // the state and 1.
    for (int i = 0; i < 2000; ++i)
        onePoleLowPass(state, 1.0f, onePoleCoefficient(1000.0, 48000.0));
    EXPECT_NEAR(state, 1.0f, 1e-6f);
}
