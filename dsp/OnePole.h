#pragma once

#include <algorithm>
#include <cmath>

namespace rasmet
{

// Feedback coefficient a of the one-pole low-pass y = a * y + (1 - a) * x for a cutoff at a tick
// rate. The cutoff is held in [5 Hz, 0.45 x rate] so that automation extremes stay stable.
inline float onePoleCoefficient(double frequency, double tickRate) noexcept
{
    constexpr double twoPi = 6.283185307179586;
    const double cutoff = std::clamp(frequency, 5.0, 0.45 * tickRate);
    return static_cast<float>(std::exp(-twoPi * cutoff / tickRate));
}

// One step of that low-pass on a state; returns the new state.
inline float onePoleLowPass(float& state, float input, float coefficient) noexcept
{
    state = coefficient * state + (1.0f - coefficient) * input;
    return state;
}

} // namespace rasmet
