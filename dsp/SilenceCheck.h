#pragma once

namespace rasmet
{

// True when every sample is exactly zero: the effect engines' silent shortcuts start from this.
inline bool allZero(const float* samples, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        if (samples[i] != 0.0f)
            return false;
    return true;
}

} // namespace rasmet
