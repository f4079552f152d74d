#pragma once

#include "dsp/FastMath.h"

#include <algorithm>

namespace rasmet
{

// The amplifier's waveshapers and the type blend that crossfades them. The type c is continuous:
// 1 Clean, 2 Crunch, 3 Lead; each shaper is only needed inside its range.
namespace ampShapers
{
// fastTanh(0.12f) and fastTanh(0.08f), the same tanh as the shapers', so that silence in stays
// exactly silence out; written as their bits because fastTanh cannot run at compile time.
inline constexpr float preShaperBias = 0x1.e92c98p-4f;
inline constexpr float leadBias = 0x1.46fb94p-4f;

inline bool cleanActive(float c) noexcept
{
    return c < 2.0f;
}
inline bool leadActive(float c) noexcept
{
    return c > 2.0f;
}

inline float clean(float t) noexcept
{
    return fastTanh(0.65f * t) / 1.25f;
}

// Before its 6 kHz low-pass; feeds the crunch and lead shapers.
inline float preShaper(float t) noexcept
{
    return fastTanh(1.5f * t + 0.12f) - preShaperBias;
}

inline float crunch(float f) noexcept
{
    return 0.48f * fastTanh(2.8f * f);
}

inline float lead(float f) noexcept
{
    return 0.42f * fastTanh(2.0f * (fastTanh(4.5f * f + 0.08f) - leadBias));
}

inline float blend(float c, float cleanOut, float crunchOut, float leadOut) noexcept
{
    const float k1 = std::clamp(c - 1.0f, 0.0f, 1.0f);
    const float k2 = std::clamp(c - 2.0f, 0.0f, 1.0f);
    return ((1.0f - k1) * cleanOut + k1 * crunchOut) * (1.0f - k2) + k2 * leadOut;
}
} // namespace ampShapers

} // namespace rasmet
