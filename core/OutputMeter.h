#pragma once

#include <cmath>

namespace rasmet
{

// The editor's decaying peak meter: falls with a 0.12 s time constant, jumps up to new peaks.
inline float nextMeterValue(float previous, float blockPeak, int numSamples, double sampleRate) noexcept
{
    const auto decayed = previous * static_cast<float>(std::exp(-numSamples / (0.12 * sampleRate)));
    const auto value = decayed > blockPeak ? decayed : blockPeak;
    return value > 0.00001f ? value : 0.0f;
}

} // namespace rasmet
