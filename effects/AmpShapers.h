#pragma once

#include <algorithm>
#include <cmath>

namespace rasmet
{

// The amplifier's waveshapers and the type blend that crossfades them. The type c is continuous:
// 1 Clean, 2 Crunch, 3 Lead; each shaper is only needed inside its range.
namespace ampShapers
{
inline constexpr float preShaperBias = 0.11942729853438588f; // tanh(0.12)
inline constexpr float leadBias = 0.07982976911113136f;      // tanh(0.08)

inline bool cleanActive(float c) noexcept
{
    return c < 2.0f;
}
inline bool crunchActive(float c) noexcept
{
    return c > 1.0f && c < 3.0f;
}
inline bool leadActive(float c) noexcept
{
    return c > 2.0f;
}

inline float clean(float t) noexcept
{
    return std::tanh(0.65f * t) / 1.25f;
}

// Before its 6 kHz low-pass; feeds the crunch and lead shapers.
inline float preShaper(float t) noexcept
{
    return std::tanh(1.5f * t + 0.12f) - preShaperBias;
}

inline float crunch(float f) noexcept
{
    return 0.48f * std::tanh(2.8f * f);
}

inline float lead(float f) noexcept
{
    return 0.42f * std::tanh(2.0f * (std::tanh(4.5f * f + 0.08f) - leadBias));
}

inline float blend(float c, float cleanOut, float crunchOut, float leadOut) noexcept
{
    const float k1 = std::clamp(c - 1.0f, 0.0f, 1.0f);
    const float k2 = std::clamp(c - 2.0f, 0.0f, 1.0f);
    return ((1.0f - k1) * cleanOut + k1 * crunchOut) * (1.0f - k2) + k2 * leadOut;
}
} // namespace ampShapers

} // namespace rasmet
