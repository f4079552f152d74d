#pragma once

#include "dsp/RampSmoother.h"
#include "effects/StudioLanes.h"

#include "effects/TwoStageLimiter.h"

#include <vector>

namespace rasmet
{

// The last section: FX Dry / Wet against the latency-aligned input, stereo width, output gain and
// balance, then the framework limiter's law crossfaded in by its switch, and a clip just below full scale.
class StudioOutput
{
public:
    static constexpr float clipLevel = 0.999999f;

    void prepare(double sampleRate, int largestChunk);
    void reset() noexcept;
    void setLimiter(float ceilingDb, float releaseMs) noexcept;

    void process(float* left, float* right, int n, const StudioLanes& lanes, RampSmoother& limiterOn,
                 const float* dryLeft, const float* dryRight) noexcept;
    // The same while the limiter is switched off and its crossfade has ended: it is then multiplied by
    // exactly 0, so it is not run, and the output is the clipped pre-limiter signal.
    void processUnlimited(float* left, float* right, int n, const StudioLanes& lanes, const float* dryLeft,
                          const float* dryRight) noexcept;

    // The limiter over a chunk of silence, as the silent path must. Silence after a reset leaves its
    // envelopes at zero, so only its 1 ms output-gain glide after a settings change can move; outside
    // that glide the call changes nothing and is skipped.
    void limitSilence(float* left, float* right, int n) noexcept;

    // Tests compare the limiter's fast powers with the library's.
    void setReferenceArithmetic(bool enabled) noexcept { exact = enabled; }

private:
    void limit(float* left, float* right, int n) noexcept;

    TwoStageLimiter limiter;
    std::vector<float> preLimiter; // two channels of the largest chunk
    size_t stride = 0;
    bool exact = false;
};

} // namespace rasmet
