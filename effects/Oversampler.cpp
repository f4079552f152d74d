/*
 * Builds the shared stereo oversampler and readies it for a chunk size, handing back the latency
 * its caller has to compensate.
 */
#include "effects/Oversampler.h"

#include <algorithm>

namespace rasmet
{

std::unique_ptr<juce::dsp::Oversampling<float>> makeOversampler()
{
    constexpr size_t channels = 2;
    // The framework takes an exponent: 2 stages give 2^2 = 4, which must agree with
    // oversamplingFactor.
    constexpr size_t twoTimesStages = 2;
    return std::make_unique<juce::dsp::Oversampling<float>>(
        channels, twoTimesStages, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR,
        /* isMaxQuality */ true, /* useIntegerLatency */ true);
}

int prepareOversampler(juce::dsp::Oversampling<float>& oversampler, int largestChunk)
{
    oversampler.initProcessing(static_cast<size_t>(std::max(1, largestChunk)));
    oversampler.reset();
    return juce::roundToInt(oversampler.getLatencyInSamples());
}

} // namespace rasmet
