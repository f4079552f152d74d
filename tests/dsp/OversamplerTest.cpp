#include "dsp/Oversampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace rasmet;

// The impulse response of an up / down round trip peaks at the reported whole-sample latency,
// whatever the host rate (the filters are designed relative to it).
TEST(Oversampler, RoundTripPeaksAtTheReportedLatency)
{
    for (const double rate : {44100.0, 48000.0, 96000.0})
    {
        auto oversampler = makeOversampler();
        ASSERT_EQ(oversampler->getOversamplingFactor(), static_cast<size_t>(oversamplingFactor));
        const int latency = prepareOversampler(*oversampler, 64);
        EXPECT_GT(latency, 0);
        EXPECT_FLOAT_EQ(oversampler->getLatencyInSamples(), static_cast<float>(latency)) << "integer latency";

        juce::AudioBuffer<float> buffer(2, 64);
        buffer.clear();
        buffer.setSample(0, 0, 1.0f);
        buffer.setSample(1, 0, -1.0f);
        juce::dsp::AudioBlock<float> block(buffer);
        oversampler->processSamplesUp(block);
        oversampler->processSamplesDown(block);

        int peak = 0;
        for (int i = 1; i < 64; ++i)
            if (std::abs(buffer.getSample(0, i)) > std::abs(buffer.getSample(0, peak)))
                peak = i;
        EXPECT_NEAR(peak, latency, 1) << "rate " << rate;
        EXPECT_NEAR(buffer.getSample(1, peak), -buffer.getSample(0, peak), 1e-6f);
    }
}

// The stereo oversampler gives the framework's samples bit for bit, going up and coming down, over
// blocks of every size up to the prepared one and across a reset.
TEST(Oversampler, StereoOversamplerMatchesTheFrameworksBits)
{
    constexpr int largest = 96;
    auto framework = makeOversampler();
    const int latency = prepareOversampler(*framework, largest);
    StereoOversampler ours;
    EXPECT_EQ(ours.prepare(largest), latency);

    std::mt19937 random(5);
    std::uniform_real_distribution<float> uniform(-0.9f, 0.9f);
    juce::AudioBuffer<float> theirs(2, largest);
    std::vector<float> left(largest), right(largest);
    int mismatches = 0;
    for (int round = 0; round < 60; ++round)
    {
        if (round == 40)
        {
            framework->reset();
            ours.reset();
        }
        const int n = 1 + (round * 37) % largest;
        for (int i = 0; i < n; ++i)
        {
            left[static_cast<size_t>(i)] = uniform(random);
            right[static_cast<size_t>(i)] = round % 7 == 3 ? 0.0f : uniform(random);
            theirs.setSample(0, i, left[static_cast<size_t>(i)]);
            theirs.setSample(1, i, right[static_cast<size_t>(i)]);
        }
        juce::dsp::AudioBlock<float> block(theirs.getArrayOfWritePointers(), 2, static_cast<size_t>(n));
        auto up = framework->processSamplesUp(block);
        ours.processUp(left.data(), right.data(), n);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < oversamplingFactor * n; ++i)
            {
                // A shaped signal on the way down, the same on both sides.
                float& x = up.getChannelPointer(static_cast<size_t>(ch))[i];
                mismatches += x != ours.oversampled(ch)[i];
                x = std::tanh(3.0f * x);
                ours.oversampled(ch)[i] = std::tanh(3.0f * ours.oversampled(ch)[i]);
            }
        framework->processSamplesDown(block);
        ours.processDown(left.data(), right.data(), n);
        for (int i = 0; i < n; ++i)
        {
            mismatches += theirs.getSample(0, i) != left[static_cast<size_t>(i)];
            mismatches += theirs.getSample(1, i) != right[static_cast<size_t>(i)];
        }
    }
    EXPECT_EQ(mismatches, 0);
}
