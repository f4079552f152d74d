#pragma once

#include "dsp/RampSmoother.h"

#include <algorithm>
#include <cmath>

namespace rasmet
{

// Linear gain from decibels; -100 dB and below is silence.
inline float decibelsToGain(float decibels) noexcept
{
    return decibels <= -100.0f ? 0.0f : std::pow(10.0f, decibels * 0.05f);
}

// A ramp in decibels whose linear gain is only recomputed while the ramp moves.
class GainSmoother
{
public:
    void setRampSteps(int steps) noexcept
    {
        ramp.setRampSteps(steps);
        refresh();
    }

    void setTarget(float decibels) noexcept
    {
        const float before = ramp.targetValue();
        ramp.setTarget(decibels);
        if (!ramp.isRamping() && ramp.targetValue() != before)
            refresh(); // a ramp of no steps takes its target at once
    }

    void setCurrentAndTarget(float decibels) noexcept
    {
        ramp.setCurrentAndTarget(decibels);
        refresh();
    }

    void snap() noexcept
    {
        ramp.snap();
        refresh();
    }

    float tick() noexcept
    {
        if (ramp.isRamping())
            gain = decibelsToGain(ramp.tick());
        return gain;
    }

    // Ticks count times, writing each tick's gain.
    void fill(float* out, int count) noexcept
    {
        int i = 0;
        for (; i < count && ramp.isRamping(); ++i)
            out[i] = gain = decibelsToGain(ramp.tick());
        std::fill(out + i, out + count, gain);
    }

    // A steady gain stays as it is: no conversion (bypassed engines skip every block).
    void skip(int ticks) noexcept
    {
        if (!ramp.isRamping())
            return;
        ramp.skip(ticks);
        refresh();
    }

    float decibels() const noexcept { return ramp.currentValue(); }
    bool isRamping() const noexcept { return ramp.isRamping(); }

private:
    void refresh() noexcept
    {
        gain = decibelsToGain(ramp.isRamping() ? ramp.currentValue() : ramp.targetValue());
    }

    RampSmoother ramp;
    float gain = 1.0f;
};

} // namespace rasmet
