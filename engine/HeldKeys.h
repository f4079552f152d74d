#pragma once

#include "engine/EngineConfig.h"

#include <array>
#include <cstddef>

namespace rasmet
{

// How many times each chord key is held down, per channel and key.
class HeldKeys
{
public:
    int count(int channel, int key) const noexcept
    {
        return inRange(channel, key) ? counts[at(channel, key)] : 0;
    }
    bool held(int channel, int key) const noexcept { return count(channel, key) > 0; }

    void press(int channel, int key) noexcept
    {
        if (!inRange(channel, key))
            return;
        ++counts[at(channel, key)];
        ++total;
    }
    // Returns the count left after the release.
    int release(int channel, int key) noexcept
    {
        if (!inRange(channel, key) || counts[at(channel, key)] <= 0)
            return 0;
        --total;
        return --counts[at(channel, key)];
    }
    void clear() noexcept
    {
        counts.fill(0);
        total = 0;
    }
    // Whether any chord key is down, on any channel.
    bool any() const noexcept { return total > 0; }

private:
    static bool inRange(int channel, int key) noexcept
    {
        return channel >= 1 && channel <= engineConfig::channelCount && key >= 0 &&
               key < engineConfig::noteCount;
    }
    static std::size_t at(int channel, int key) noexcept
    {
        return static_cast<std::size_t>((channel - 1) * engineConfig::noteCount + key);
    }
    std::array<int, engineConfig::channelCount * engineConfig::noteCount> counts{};
    int total = 0;
};

} // namespace rasmet
