#pragma once

#include "effects/EffectSettings.h"
#include "effects/InterleavedLines.h"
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
    // Both channels' lines side by side: every line is written once per sample with its partner.
    using StereoLines = InterleavedLines<2>;
    using NetworkLines = InterleavedLines<lineCount>;

    StereoLines preDelay;
    std::array<StereoLines, 2> diffusers;                          // first and second all-pass stage
    std::array<std::array<StereoLines::Tap, 2>, 2> diffuserTaps{}; // by stage, then channel
    std::array<float, 2> highCut{};
    std::array<float, 2> lowCut{};
    NetworkLines lines;
    std::array<float, lineCount> damped{};
    std::array<RampSmoother, lineCount> lengths;
    std::array<RampSmoother, lineCount> gains;
    RampSmoother character;
    double rate = 48000.0;
};

} // namespace rasmet
