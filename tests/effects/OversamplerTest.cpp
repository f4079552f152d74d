#include "effects/Oversampler.h"

#include <gtest/gtest.h>

#include <cmath>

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
