#pragma once

#include "effects/EffectSettings.h"
#include "effects/FractionalDelayLine.h"
#include "effects/RampSmoother.h"
#include "effects/StudioLanes.h"

#include <array>

namespace rasmet
{

// The Reverb section: pre-delay, two Schroeder all-passes per channel and an eight-line feedback delay
// network with damping in the loop, sized by "Size", "Decay" and the space ("Room", "Hall", "Plate").
class StudioReverb
{
public:
    static constexpr int lineCount = 8;

    void prepare(double sampleRate, int character);
    void reset() noexcept;
    // Space type, line lengths and gains from Size, Decay and the type; lengths and gains glide over 80 ms.
    void setTargets(const StudioEffectSettings& settings) noexcept;
    void snapNetwork() noexcept;
    void skip(int n) noexcept;

    void process(float* left, float* right, int n, const StudioLanes& lanes, RampSmoother& reverbOn) noexcept;

    float lineLengthTarget(int line) const noexcept
    {
        return lengths[static_cast<size_t>(line)].targetValue();
    }
    float lineGainTarget(int line) const noexcept { return gains[static_cast<size_t>(line)].targetValue(); }

    // Every filter state and line holds exact zero: silence in gives silence out, unchanged.
    bool isClear() const noexcept;

private:
    struct Channel
    {
        FractionalDelayLine preDelay;
        std::array<FractionalDelayLine, 2> diffusers;
        std::array<float, 2> diffuserDelay{};
        float highCut = 0.0f;
        float lowCut = 0.0f;
    };

    float diffuse(Channel& c, float v, float amount) noexcept;

    std::array<Channel, 2> channels;
    std::array<FractionalDelayLine, lineCount> lines;
    std::array<float, lineCount> damped{};
    std::array<RampSmoother, lineCount> lengths;
    std::array<RampSmoother, lineCount> gains;
    RampSmoother character;
    double rate = 48000.0;
};

} // namespace rasmet
