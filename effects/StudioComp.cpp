#include "effects/StudioComp.h"

#include <algorithm>

namespace rasmet
{

void StudioComp::prepare(double sampleRate, int largestChunk)
{
    compressor.prepare({sampleRate, static_cast<juce::uint32>(std::max(1, largestChunk)), 2});
}

void StudioComp::reset() noexcept
{
    compressor.reset();
}

void StudioComp::setParameters(float thresholdDb, float ratio, float attackMs, float releaseMs) noexcept
{
    compressor.setThreshold(thresholdDb);
    compressor.setRatio(std::max(1.0f, ratio));
    compressor.setAttack(std::max(0.0f, attackMs));
    compressor.setRelease(std::max(0.0f, releaseMs));
}

void StudioComp::process(float* left, float* right, int n, const StudioLanes& lanes,
                         RampSmoother& compOn) noexcept
{
    const float* makeup = lanes.lane(StudioRow::compMakeup);
    const float* mixLane = lanes.lane(StudioRow::compress);
    for (int s = 0; s < n; ++s)
    {
        const float mix = mixLane[s] / 100.0f * compOn.tick();
        const float l = left[s];
        const float r = right[s];
        left[s] = l + (makeup[s] * compressor.processSample(0, l) - l) * mix;
        right[s] = r + (makeup[s] * compressor.processSample(1, r) - r) * mix;
    }
}

} // namespace rasmet
