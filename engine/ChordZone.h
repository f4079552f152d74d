#pragma once

#include "engine/EngineConfig.h"

#include <array>
#include <cstddef>

namespace rasmet
{

// The keys held in the chord zone for chord recognition, whatever their channel: how often each is
// down, and the pitch classes and lowest key they make. Audio thread only.
class ChordZone
{
public:
    void press(int key) noexcept
    {
        if (key < 0 || key >= engineConfig::noteCount)
            return;
        ++counts[static_cast<std::size_t>(key)];
        ++total;
    }
    void release(int key) noexcept
    {
        if (key < 0 || key >= engineConfig::noteCount || counts[static_cast<std::size_t>(key)] == 0)
            return;
        --counts[static_cast<std::size_t>(key)];
        --total;
    }
    void clear() noexcept
    {
        counts.fill(0);
        total = 0;
    }
    bool any() const noexcept { return total > 0; }

    // -1 when no key is down.
    int lowest() const noexcept
    {
        for (int k = 0; k < engineConfig::noteCount && total > 0; ++k)
            if (counts[static_cast<std::size_t>(k)] > 0)
                return k;
        return -1;
    }
    // Bit p for pitch class p.
    int pitchClasses() const noexcept
    {
        int mask = 0;
        for (int k = 0; k < engineConfig::noteCount && total > 0; ++k)
            if (counts[static_cast<std::size_t>(k)] > 0)
                mask |= 1 << (k % 12);
        return mask;
    }

private:
    std::array<int, engineConfig::noteCount> counts{};
    int total = 0;
};

} // namespace rasmet
