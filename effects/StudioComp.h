#pragma once

#include "dsp/RampSmoother.h"
#include "effects/EnvelopeCompressor.h"
#include "effects/StudioLanes.h"

namespace rasmet
{

// Parallel compression with make-up gain around the framework compressor's law. The compressor runs
// on every sample, even at a mix of 0, so its envelope is current whenever the mix is raised.
class StudioComp
{
public:
    void prepare(double sampleRate);
    void reset() noexcept;
    void setParameters(float thresholdDb, float ratio, float attackMs, float releaseMs) noexcept;
    void process(float* left, float* right, int n, const StudioLanes& lanes, RampSmoother& compOn) noexcept;

    // Tests compare the fast power with the library's.
    void setReferenceArithmetic(bool enabled) noexcept { exact = enabled; }

private:
    static constexpr int block = 64; // samples whose gains are worked out together

    EnvelopeCompressor compressor;
    bool exact = false;
};

} // namespace rasmet
