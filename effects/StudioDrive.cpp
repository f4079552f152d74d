#include "effects/StudioDrive.h"
#include "core/common/ParameterChoices.h"

#include "effects/FastMath.h"
#include "effects/OnePole.h"
#include "effects/Oversampler.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rasmet
{

float driveShaper(float x, float k) noexcept
{
    constexpr float twoOverPi = 0.63661977236758134f;
    if (k <= 0.0f)
        return fastTanh(x);
    const float soft = twoOverPi * fastAtan(1.8f * x);
    if (k == 1.0f)
        return soft;
    if (k < 1.0f)
    {
        const float t = fastTanh(x);
        return t + (soft - t) * k;
    }
    const float hard = std::clamp(2.5f * x, -1.0f, 1.0f) / (1.0f + 0.15f * std::abs(x));
    return soft + (hard - soft) * (k - 1.0f);
}

StudioDrive::StudioDrive() : oversampler(makeOversampler()) {}

int StudioDrive::prepare(double sampleRate, int largestChunk, int type)
{
    const double oversampledRate = oversamplingFactor * sampleRate;
    upperCoefficient = onePoleCoefficient(4200.0, oversampledRate);
    lowerCoefficient = onePoleCoefficient(90.0, oversampledRate);
    character.setRampSteps(static_cast<int>(std::floor(oversampledRate * 0.05)));
    character.setCurrentAndTarget(
        static_cast<float>(std::clamp(type, 0, lastChoiceIndex(driveCharacterNames))));
    const int latency = prepareOversampler(*oversampler, largestChunk);
    reset();
    return latency;
}

void StudioDrive::reset() noexcept
{
    oversampler->reset();
    channels.fill({});
    asleep = false;
}

bool StudioDrive::silentInMix(const float* mixLane, int n, const RampSmoother& driveOn) const noexcept
{
    if (!driveOn.isRamping() && driveOn.targetValue() == 0.0f)
        return true;
    for (int s = 0; s < n; ++s)
        if (mixLane[s] != 0.0f)
            return false;
    return true;
}

void StudioDrive::passDry(float* left, float* right, int n, RampSmoother& driveOn, const float* dryLeft,
                          const float* dryRight) noexcept
{
    std::copy(dryLeft, dryLeft + n, left);
    std::copy(dryRight, dryRight + n, right);
    driveOn.skip(n);
    character.skip(oversamplingFactor * n);
    asleep = true;
}

bool StudioDrive::isClear() const noexcept
{
    for (const auto& c : channels)
        if (c.tone != 0.0f || c.upper != 0.0f || c.lower != 0.0f)
            return false;
    return true;
}

void StudioDrive::setCharacter(int type) noexcept
{
    character.setTarget(static_cast<float>(std::clamp(type, 0, lastChoiceIndex(driveCharacterNames))));
}

void StudioDrive::skip(int hostSamples) noexcept
{
    character.skip(oversamplingFactor * hostSamples);
}

void StudioDrive::process(float* left, float* right, int n, const StudioLanes& lanes, RampSmoother& driveOn,
                          const float* dryLeft, const float* dryRight) noexcept
{
    const float* mixLane = lanes.lane(StudioRow::driveMix);
    if (silentInMix(mixLane, n, driveOn))
    {
        passDry(left, right, n, driveOn, dryLeft, dryRight);
        return;
    }
    if (asleep)
    {
        oversampler->reset();
        channels.fill({});
        asleep = false;
    }

    float* channelPointers[2] = {left, right};
    juce::dsp::AudioBlock<float> hostBlock(channelPointers, 2, static_cast<size_t>(n));
    auto up = oversampler->processSamplesUp(hostBlock);
    float* upLeft = up.getChannelPointer(0);
    float* upRight = up.getChannelPointer(1);

    const float* gain = lanes.lane(StudioRow::driveGain);
    const float* tone = lanes.lane(StudioRow::driveTone);
    const float* bias = lanes.lane(StudioRow::driveBias);
    const float* cabinet = lanes.lane(StudioRow::cabinet);
    const float* level = lanes.lane(StudioRow::driveLevel);
    const int total = static_cast<int>(up.getNumSamples());

    // The bias offset changes only with the bias and the character: worked out again only then.
    float offsetBias = std::numeric_limits<float>::quiet_NaN();
    float offsetCharacter = offsetBias;
    float offset = 0.0f;
    for (int i = 0; i < total; ++i)
    {
        const int s = i / oversamplingFactor;
        const float k = character.tick();
        const float c = bias[s] * 0.0035f;
        if (c != offsetBias || k != offsetCharacter)
        {
            offset = c == 0.0f ? 0.0f : driveShaper(c, k);
            offsetBias = c;
            offsetCharacter = k;
        }
        const float a = tone[s];
        const float band = cabinet[s] / 100.0f;
        float* samples[2] = {upLeft + i, upRight + i};
        for (size_t ch = 0; ch < 2; ++ch)
        {
            auto& state = channels[ch];
            const float u = driveShaper(gain[s] * *samples[ch] + c, k) - offset;
            const float h = (1.0f - a) * u + a * state.tone;
            state.tone = h;
            const float v = onePoleLowPass(state.upper, h, upperCoefficient);
            const float w = onePoleLowPass(state.lower, v, lowerCoefficient);
            *samples[ch] = level[s] * (h + band * ((v - w) - h));
        }
    }
    oversampler->processSamplesDown(hostBlock);

    for (int s = 0; s < n; ++s)
    {
        const float mix = mixLane[s] / 100.0f * driveOn.tick();
        left[s] = dryLeft[s] + (left[s] - dryLeft[s]) * mix;
        right[s] = dryRight[s] + (right[s] - dryRight[s]) * mix;
    }
}

} // namespace rasmet
