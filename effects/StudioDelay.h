#pragma once

#include "dsp/FractionalDelayLine.h"
#include "dsp/RampSmoother.h"
#include "effects/EffectSettings.h"
#include "effects/StudioLanes.h"

#include <array>

namespace rasmet
{

// The echo time in seconds: "Free time" in milliseconds, or a tempo-synced division at a tempo held in
// [30, 300] BPM.
double studioDelaySeconds(const StudioEffectSettings& settings) noexcept;

// The Delay section: a stereo echo whose crossfeed turns it into a ping-pong, with low and high cut and
// a tape-like saturation inside the feedback loop and a width control on the echoes.
class StudioDelay
{
public:
    void prepare(double sampleRate, double delaySeconds);
    void reset() noexcept;
    void setDelaySeconds(double seconds) noexcept;
    void skip(int n) noexcept;
    // While the section sleeps (switched off, its crossfade ended): its lines keep the input's share
    // of what processing writes, the crossfed input without the echoes, so that it wakes with the
    // recent input to repeat; the delay time glides on. Falling asleep clears the echo filters.
    void fallAsleep() noexcept;
    void keepInput(const float* left, const float* right, int n, const StudioLanes& lanes) noexcept;

    void process(float* left, float* right, int n, const StudioLanes& lanes, RampSmoother& delayOn) noexcept;

    // Every filter state and line holds exact zero: silence in gives silence out, unchanged.
    bool isClear() const noexcept;

private:
    // Per block the delay times and mixes first, then one pass per stage where the echoes reach
    // back before the block.
    static constexpr int blockLength = 64;
    using Block = std::array<float, static_cast<size_t>(blockLength)>;

    void processBlock(float* left, float* right, int count, int offset, const StudioLanes& lanes,
                      RampSmoother& delayOn) noexcept;
    void writeAndMix(float& left, float& right, float eL, float eR, float cf, float fb, float width,
                     float mix) noexcept;

    struct Channel
    {
        FractionalDelayLine line;
        float highCut = 0.0f;
        float lowCut = 0.0f;
    };

    std::array<Channel, 2> channels;
    RampSmoother delaySamples;
    double rate = 48000.0;
};

} // namespace rasmet
