#pragma once

#include <algorithm>
#include <cmath>

namespace rasmet
{

// The voltage across an antiparallel pair of silicon diodes fed from v through a series resistance
// (ohms). Solves w + 2 R Is sinh(w / Vt) = |v| with a fixed five Newton steps: the start value lies
// right of the root of a convex function, so the steps descend monotonically and exp cannot overflow.
inline float diodeClipper(float v, float seriesResistance) noexcept
{
    constexpr float saturationCurrent = 2.52e-9f;
    constexpr float thermalVoltage = 0.045f;

    const float a = std::min(std::abs(v), 12.0f);
    const float b = std::max(2.0f * seriesResistance * saturationCurrent, 1.0e-7f);
    float w = std::min(thermalVoltage * std::asinh(a / b), a);
    for (int step = 0; step < 5; ++step)
    {
        const float g = std::exp(w / thermalVoltage);
        const float inverse = 1.0f / g;
        w -= (0.5f * b * (g - inverse) + w - a) / (0.5f * b * (g + inverse) / thermalVoltage + 1.0f);
        w = std::max(w, 0.0f);
    }
    return std::copysign(w, v);
}

} // namespace rasmet
