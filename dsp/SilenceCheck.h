#pragma once

#include <cstdint>
#include <cstring>

namespace rasmet
{

// True when every sample is exactly zero: the effect engines' silent shortcuts start from this.
inline bool allZero(const float* samples, int n) noexcept
{
    // x != 0 exactly when its bits without the sign are not all zero (NaN included): sixteen samples'
    // bits are or-ed together and tested once, which vectorises.
    int i = 0;
    for (; i + 16 <= n; i += 16)
    {
        std::uint32_t bits[16];
        std::memcpy(bits, samples + i, sizeof bits);
        std::uint32_t any = 0;
        for (const auto b : bits)
            any |= b;
        if ((any & 0x7fffffffu) != 0)
            return false;
    }
    for (; i < n; ++i)
        if (samples[i] != 0.0f)
            return false;
    return true;
}

} // namespace rasmet
