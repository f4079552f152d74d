#pragma once

#include "effects/FractionalDelayLine.h"

#include <algorithm>
#include <array>

namespace rasmet
{

// The stereo dry path of an oversampled engine: returns its input of `latencySamples` samples earlier,
// so that every dry / wet blend and bypass has the same latency as the processed path.
class LatencyAlignedDelay
{
public:
    // How a latency below one sample is treated: passed through undelayed (the studio chain), or read
    // one sample back, the shortest delay the line can give (the pedal and the amplifier).
    enum class BelowOneSample
    {
        passThrough,
        delayOneSample
    };

    static constexpr int channelCount = 2;

    void prepare(int latencySamples, BelowOneSample mode = BelowOneSample::passThrough)
    {
        latency = std::max(0, latencySamples);
        readDelay = mode == BelowOneSample::passThrough ? latency : std::max(1, latency);
        for (auto& line : lines)
            line.setLength(std::max(FractionalDelayLine::minimumLength, latency + 8));
    }

    int latencySamples() const noexcept { return latency; }

    // Reads the aligned sample, then writes the input.
    float process(int channel, float input) noexcept
    {
        auto& line = lines[static_cast<size_t>(channel)];
        const float aligned = readDelay >= 1 ? line.read(static_cast<float>(readDelay)) : input;
        line.write(input);
        return aligned;
    }

    void reset() noexcept
    {
        for (auto& line : lines)
            line.clear();
    }

    bool isSilent() const noexcept { return lines[0].isSilent() && lines[1].isSilent(); }

    void advance(int samples) noexcept
    {
        for (auto& line : lines)
            line.advance(samples);
    }

private:
    std::array<FractionalDelayLine, channelCount> lines;
    int latency = 0;
    int readDelay = 0;
};

} // namespace rasmet
