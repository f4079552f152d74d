/*
 * Keeps the current controller values of each MIDI channel, with defaults that leave the sound
 * neutral, and maps channel numbers to array entries.
 */
#pragma once

#include "engine/EngineConfig.h"

#include <array>
#include <cstddef>

namespace rasmet
{

// What the MIDI controllers of one channel say right now.
struct ChannelControllers
{
    float pitchBendRatio = 1.0f;
    float modWheel = 0.0f;
    float volume = 1.0f;
    float channelPressure = 0.0f;
    std::array<float, engineConfig::noteCount> keyPressure{};
    bool sustain = false;

    void resetControllers() noexcept { *this = ChannelControllers{}; }
};

// Channels 1..16, addressed by their MIDI number.
class ChannelStates
{
public:
    ChannelControllers& operator[](int channel) noexcept { return channels[index(channel)]; }
    const ChannelControllers& operator[](int channel) const noexcept { return channels[index(channel)]; }

    void resetAll() noexcept
    {
        for (auto& c : channels)
            c.resetControllers();
    }
    // Lets go of polyphonic pressure on all keys and leaves bend, wheel, volume and pedal as they
    // are.
    void clearKeyPressures() noexcept
    {
        for (auto& c : channels)
            c.keyPressure.fill(0.0f);
    }

private:
    static std::size_t index(int channel) noexcept
    {
        // Numbers outside the range go to the nearest channel: 0 gives entry 0 and 17 gives entry
        // 15, so an index never leaves the array.
        return static_cast<std::size_t>(
            channel < 1 ? 0 : (channel > engineConfig::channelCount ? 15 : channel - 1));
    }
    std::array<ChannelControllers, engineConfig::channelCount> channels{};
};

} // namespace rasmet
