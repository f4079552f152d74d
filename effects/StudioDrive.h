#pragma once

#include "dsp/Oversampler.h"
#include "dsp/RampSmoother.h"
#include "effects/StudioLanes.h"

#include <array>

namespace rasmet
{

// The saturation curve of the Drive section for a character k in [0, 2]: tanh at 0, a softer
// arctangent at 1, a hard-clipping fuzz whose gain falls for large inputs at 2, blended in between.
float driveShaper(float x, float k) noexcept;

// The Drive section: a saturation stage at four times the host rate whose character glides between
// "Warm saturation", "Overdrive" and "Fuzz", with asymmetry, tone, a cabinet-like band and a level,
// mixed against the latency-aligned dry signal. Its oversampler sets the whole chain's latency.
class StudioDrive
{
public:
    // Returns the latency in whole host samples.
    int prepare(double sampleRate, int largestChunk, int character);
    void reset() noexcept;
    void setCharacter(int character) noexcept;
    void skip(int hostSamples) noexcept;

    // In place on [0, n); dryLeft / dryRight are the aligned dry references of the same samples.
    void process(float* left, float* right, int n, const StudioLanes& lanes, RampSmoother& driveOn,
                 const float* dryLeft, const float* dryRight) noexcept;

    float characterValue() const noexcept { return character.currentValue(); }

    // Every filter state and line holds exact zero: silence in gives silence out, unchanged.
    bool isClear() const noexcept;
    // Silent in the mix: passing the dry tap, and restarting from cleared state when it is heard again.
    bool isAsleep() const noexcept { return asleep; }

private:
    struct Channel
    {
        float tone = 0.0f;
        float upper = 0.0f; // 4200 Hz low-pass
        float lower = 0.0f; // 90 Hz low-pass
    };

    StereoOversampler oversampler;
    RampSmoother character;
    // A chunk where the section is silent in the mix costs only the dry copy; the shaper and its
    // oversampler then restart from cleared state, under a mix that rises from 0.
    bool silentInMix(const float* mixLane, int n, const RampSmoother& driveOn) const noexcept;
    void passDry(float* left, float* right, int n, RampSmoother& driveOn, const float* dryLeft,
                 const float* dryRight) noexcept;

    // Per block of oversampled samples: character and offset, then the shaper in one pass per channel,
    // then the filters.
    static constexpr int blockLength = 256;
    using Block = std::array<float, static_cast<size_t>(blockLength)>;
    void shapeBlock(float* left, float* right, int count, int first, const StudioLanes& lanes) noexcept;

    std::array<Channel, 2> channels;
    float offsetBias = 0.0f;
    float offsetCharacter = 0.0f;
    float offsetValue = 0.0f;
    bool asleep = false;
    float upperCoefficient = 0.0f;
    float lowerCoefficient = 0.0f;
};

} // namespace rasmet
