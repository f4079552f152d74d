#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace rasmet
{

// A linear parameter ramp with the framework's SmoothedValue semantics (including skip), kept as a
// plain value type so that the effect engines can hold fixed arrays of them.
class RampSmoother
{
public:
    // N = floor(seconds x tickRate); N = 0 means targets are taken at once. Like the framework's
    // reset, changing the length ends any running ramp at its target.
    void setRampLength(double seconds, double tickRate) noexcept
    {
        setRampSteps(static_cast<int>(std::floor(std::max(0.0, seconds * tickRate))));
    }

    void setRampSteps(int steps) noexcept
    {
        rampSteps = std::max(0, steps);
        snap();
    }

    void setCurrentAndTarget(float value) noexcept
    {
        current = target = value;
        remaining = 0;
    }

    void setTarget(float value) noexcept
    {
        if (sameTarget(value, target))
            return;
        if (rampSteps <= 0)
        {
            setCurrentAndTarget(value);
            return;
        }
        target = value;
        remaining = rampSteps;
        step = (target - current) / static_cast<float>(remaining);
    }

    float tick() noexcept
    {
        if (remaining <= 0)
            return target;
        --remaining;
        current = remaining == 0 ? target : current + step;
        return current;
    }

    // Ticks count times, writing each tick's value.
    void fill(float* out, int count) noexcept
    {
        int i = 0;
        for (; i < count && remaining > 0; ++i)
            out[i] = tick();
        std::fill(out + i, out + count, target);
    }

    // Advances as k ticks would, in one step.
    float skip(int ticks) noexcept
    {
        if (ticks >= remaining)
        {
            snap();
            return target;
        }
        if (ticks > 0)
        {
            current += step * static_cast<float>(ticks);
            remaining -= ticks;
        }
        return current;
    }

    void snap() noexcept { setCurrentAndTarget(target); }

    bool isRamping() const noexcept { return remaining > 0; }
    float currentValue() const noexcept { return current; }
    float targetValue() const noexcept { return target; }
    int remainingSteps() const noexcept { return remaining; }
    int rampLengthSteps() const noexcept { return rampSteps; }

private:
    // The framework's float tolerance: one epsilon relative to the larger magnitude.
    static bool sameTarget(float a, float b) noexcept
    {
        const float difference = std::abs(a - b);
        return difference <= std::numeric_limits<float>::epsilon() * std::max(std::abs(a), std::abs(b)) ||
               difference < std::numeric_limits<float>::min();
    }

    float current = 0.0f;
    float target = 0.0f;
    float step = 0.0f;
    int remaining = 0;
    int rampSteps = 0;
};

} // namespace rasmet
