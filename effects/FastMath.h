#pragma once

#include <cmath>

namespace rasmet
{

// Inline curves for the per-sample waveshapers and feedback saturators, within float rounding of the
// library's functions at a fraction of their cost.

// tanh to within about 2e-7: a short series near zero, 1 - 2 / (e^2x + 1) elsewhere.
inline float fastTanh(float x) noexcept
{
    const float a = std::abs(x);
    if (a < 0.0625f)
    {
        const float x2 = x * x;
        return x * (1.0f + x2 * (-1.0f / 3.0f + x2 * (2.0f / 15.0f + x2 * (-17.0f / 315.0f))));
    }
    if (a > 9.0f)
        return x > 0.0f ? 1.0f : -1.0f;
    const float t = 1.0f - 2.0f / (std::exp(2.0f * a) + 1.0f);
    return x > 0.0f ? t : -t;
}

// atan by reduction to |x| <= tan(pi / 8) and an odd polynomial; within about 2 ulp.
inline float fastAtan(float x) noexcept
{
    constexpr float halfPi = 1.57079632679f;
    constexpr float quarterPi = 0.78539816340f;
    const float a = std::abs(x);
    float offset = 0.0f;
    float r = a;
    if (a > 2.414213562373095f)
    {
        offset = halfPi;
        r = -1.0f / a;
    }
    else if (a > 0.4142135623730950f)
    {
        offset = quarterPi;
        r = (a - 1.0f) / (a + 1.0f);
    }
    const float z = r * r;
    const float y =
        offset +
        (((8.05374449538e-2f * z - 1.38776856032e-1f) * z + 1.99777106478e-1f) * z - 3.33329491539e-1f) * z *
            r +
        r;
    return x < 0.0f ? -y : y;
}

} // namespace rasmet
