#pragma once

namespace rasmet
{

// A level that moves to its target in a straight line over a fixed number of frames, so that a
// settings change never jumps.
class LinearRamp
{
public:
    void setLength(int frames) noexcept { length = frames > 0 ? frames : 1; }

    void setTarget(float newTarget) noexcept
    {
        if (newTarget == target)
            return;
        target = newTarget;
        remaining = length;
        step = (target - value) / static_cast<float>(length);
    }

    void jumpToTarget() noexcept
    {
        value = target;
        remaining = 0;
    }

    float next() noexcept
    {
        if (remaining > 0)
        {
            value = --remaining == 0 ? target : value + step;
        }
        return value;
    }

    float current() const noexcept { return value; }
    float targetValue() const noexcept { return target; }
    bool ramping() const noexcept { return remaining > 0; }

    // Sets both value and target (the engine's starting state).
    void reset(float level) noexcept
    {
        value = target = level;
        remaining = 0;
    }

private:
    float value = 0.0f;
    float target = 0.0f;
    float step = 0.0f;
    int remaining = 0;
    int length = 1;
};

} // namespace rasmet
