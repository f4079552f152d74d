#pragma once

#include "effects/RampSmoother.h"
#include "effects/StudioLanes.h"

#include <juce_dsp/juce_dsp.h>

namespace rasmet
{

// Parallel compression with make-up gain around the framework's compressor. The compressor runs on
// every sample, even at a mix of 0, so its envelope is current whenever the mix is raised.
class StudioComp
{
public:
    void prepare(double sampleRate, int largestChunk);
    void reset() noexcept;
    void setParameters(float thresholdDb, float ratio, float attackMs, float releaseMs) noexcept;
    void process(float* left, float* right, int n, const StudioLanes& lanes, RampSmoother& compOn) noexcept;

private:
    juce::dsp::Compressor<float> compressor;
};

} // namespace rasmet
