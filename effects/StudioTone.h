#pragma once

#include "dsp/RampSmoother.h"
#include "effects/StudioLanes.h"

#include <array>

namespace rasmet
{

// The chain's first section: low cut, bass shelf with adjustable corner, air shelf above 4.5 kHz and
// high cut, blended against the DC-blocked input by its own Dry / Wet.
class StudioTone
{
public:
    void prepare(double sampleRate) noexcept;
    void reset() noexcept;
    void process(float* left, float* right, int n, const StudioLanes& lanes, RampSmoother& toneOn) noexcept;

    // Every filter state and line holds exact zero: silence in gives silence out, unchanged.
    bool isClear() const noexcept;

private:
    struct Channel
    {
        float lowCut = 0.0f;
        float bass = 0.0f;
        float air = 0.0f;
        float highCut = 0.0f;
    };

    float processChannel(Channel& c, float e, float lowCut, float bodyFreq, float body, float air,
                         float highCut) const noexcept;
    template <bool held>
    void run(float* left, float* right, int n, const StudioLanes& lanes, RampSmoother& toneOn) noexcept;

    std::array<Channel, 2> channels;
    float airCoefficient = 0.0f;
};

} // namespace rasmet
