#pragma once

#include <cmath>

namespace rasmet
{

// tanh to within about 2e-7 of the library's, at a fraction of its cost: a short series near zero,
// 1 - 2 / (e^2x + 1) elsewhere. The waveshapers and feedback saturators call it per sample.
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

} // namespace rasmet
