#pragma once

#include "effects/RampSmoother.h"
#include "effects/StudioLanes.h"

#include <juce_dsp/juce_dsp.h>

#include <vector>

namespace rasmet
{

// The last section: FX Dry / Wet against the latency-aligned input, stereo width, output gain and
// balance, then the framework's limiter crossfaded in by its switch, and a clip just below full scale.
class StudioOutput
{
public:
    static constexpr float clipLevel = 0.999999f;

    void prepare(double sampleRate, int largestChunk);
    void reset() noexcept;
    void setLimiter(float ceilingDb, float releaseMs) noexcept;

    void process(float* left, float* right, int n, const StudioLanes& lanes, RampSmoother& limiterOn,
                 const float* dryLeft, const float* dryRight) noexcept;

    // Runs the limiter over a chunk of silence, as the silent path must.
    void limitSilence(float* left, float* right, int n) noexcept;

private:
    void limit(float* left, float* right, int n) noexcept;

    juce::dsp::Limiter<float> limiter;
    std::vector<float> preLimiter; // two channels of the largest chunk
    size_t stride = 0;
};

} // namespace rasmet
