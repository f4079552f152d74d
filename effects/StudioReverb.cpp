#include "effects/StudioReverb.h"
#include "core/common/ParameterChoices.h"

#include <algorithm>
#include <cmath>

namespace rasmet
{
namespace
{
constexpr std::array<double, StudioReverb::lineCount> baseSeconds{0.0297, 0.0371, 0.0411, 0.0437,
                                                                  0.0531, 0.0593, 0.0617, 0.0713};
constexpr std::array<double, 3> spaceScale{0.7, 1.25, 0.9}; // Room, Hall, Plate
constexpr std::array<std::array<double, 2>, 2> diffuserMs{{{3.7, 7.9}, {5.3, 11.1}}};
constexpr float diffuserGain = 0.6f;
constexpr float injection = 0.23f;
constexpr double preDelaySeconds = 0.26;
constexpr double lineSeconds = 0.2;
constexpr double diffuserSeconds = 0.025;
constexpr double networkRampSeconds = 0.08;
constexpr double characterSeconds = 0.05;
} // namespace

void StudioReverb::prepare(double sampleRate, int type)
{
    rate = sampleRate;
    for (size_t ch = 0; ch < channels.size(); ++ch)
    {
        auto& c = channels[ch];
        c.preDelay.setMaximumDelay(preDelaySeconds, sampleRate);
        for (size_t k = 0; k < c.diffusers.size(); ++k)
        {
            c.diffusers[k].setMaximumDelay(diffuserSeconds, sampleRate);
            c.diffuserDelay[k] = static_cast<float>(sampleRate * diffuserMs[ch][k] / 1000.0);
        }
    }
    for (auto& line : lines)
        line.setMaximumDelay(lineSeconds, sampleRate);
    for (size_t k = 0; k < lineCount; ++k)
    {
        lengths[k].setRampLength(networkRampSeconds, sampleRate);
        gains[k].setRampLength(networkRampSeconds, sampleRate);
    }
    character.setRampLength(characterSeconds, sampleRate);
    character.setCurrentAndTarget(
        static_cast<float>(std::clamp(type, 0, lastChoiceIndex(reverbCharacterNames))));
    reset();
}

void StudioReverb::reset() noexcept
{
    for (auto& c : channels)
    {
        c.preDelay.clear();
        for (auto& d : c.diffusers)
            d.clear();
        c.highCut = 0.0f;
        c.lowCut = 0.0f;
    }
    for (auto& line : lines)
        line.clear();
    damped.fill(0.0f);
}

bool StudioReverb::isClear() const noexcept
{
    for (const auto& c : channels)
        if (c.highCut != 0.0f || c.lowCut != 0.0f || !c.preDelay.isSilent() || !c.diffusers[0].isSilent() ||
            !c.diffusers[1].isSilent())
            return false;
    for (size_t k = 0; k < lineCount; ++k)
        if (damped[k] != 0.0f || !lines[k].isSilent())
            return false;
    return true;
}

void StudioReverb::setTargets(const StudioEffectSettings& settings) noexcept
{
    const int type = std::clamp(settings.reverbType, 0, 2);
    character.setTarget(static_cast<float>(type));
    const double size = 0.45 + 0.0135 * settings.values[rowIndex(StudioRow::room)];
    const double decay =
        std::max(0.01, static_cast<double>(settings.values[rowIndex(StudioRow::reverbDecay)]));
    for (size_t k = 0; k < lineCount; ++k)
    {
        const double seconds = size * baseSeconds[k] * spaceScale[static_cast<size_t>(type)];
        lengths[k].setTarget(static_cast<float>(seconds * rate));
        gains[k].setTarget(static_cast<float>(std::pow(0.001, seconds / decay)));
    }
}

void StudioReverb::snapNetwork() noexcept
{
    for (size_t k = 0; k < lineCount; ++k)
    {
        lengths[k].skip(1000000);
        gains[k].skip(1000000);
    }
}

void StudioReverb::skip(int n) noexcept
{
    for (auto& c : channels)
    {
        c.preDelay.advance(n);
        for (auto& d : c.diffusers)
            d.advance(n);
    }
    for (size_t k = 0; k < lineCount; ++k)
    {
        lines[k].advance(n);
        lengths[k].skip(n);
        gains[k].skip(n);
    }
    character.skip(n);
}

float StudioReverb::diffuse(Channel& c, float v, float amount) noexcept
{
    float x = v;
    for (size_t k = 0; k < c.diffusers.size(); ++k)
    {
        const float t = c.diffusers[k].read(c.diffuserDelay[k]) - diffuserGain * x;
        c.diffusers[k].write(x + diffuserGain * t);
        x = t;
    }
    return v + (x - v) * amount;
}

void StudioReverb::process(float* left, float* right, int n, const StudioLanes& lanes,
                           RampSmoother& reverbOn) noexcept
{
    const float* mixLane = lanes.lane(StudioRow::reverb);
    const float* preDelayLane = lanes.lane(StudioRow::preDelay);
    const float* dampingLane = lanes.lane(StudioRow::damping);
    const float* widthLane = lanes.lane(StudioRow::reverbWidth);
    const float* lowLane = lanes.lane(StudioRow::reverbLow);
    const float* highLane = lanes.lane(StudioRow::reverbHigh);
    const float fs = static_cast<float>(rate);

    for (int s = 0; s < n; ++s)
    {
        const float m = mixLane[s] / 100.0f * reverbOn.tick();
        const float t = character.tick();
        const float amount = t <= 1.0f ? 0.25f + 0.5f * t : 0.75f + 0.25f * (t - 1.0f);
        const float l = left[s];
        const float r = right[s];

        const float p = fs * preDelayLane[s] / 1000.0f;
        const float preLeft = p < 1.0f ? l : channels[0].preDelay.read(p);
        const float preRight = p < 1.0f ? r : channels[1].preDelay.read(p);
        channels[0].preDelay.write(l);
        channels[1].preDelay.write(r);
        const float inLeft = diffuse(channels[0], preLeft, amount);
        const float inRight = diffuse(channels[1], preRight, amount);

        const float ad = dampingLane[s];
        float sum = 0.0f;
        for (size_t k = 0; k < lineCount; ++k)
        {
            const float read = lines[k].read(lengths[k].tick());
            damped[k] = read * (1.0f - ad) + ad * damped[k];
            sum += damped[k];
        }
        for (size_t k = 0; k < lineCount; ++k)
            lines[k].write((sum / 4.0f - damped[k]) * gains[k].tick() +
                           injection * (k % 2 == 0 ? inLeft : inRight));

        const auto& x = damped;
        const std::array<float, 2> out{(x[0] + x[2] - x[4] + x[6]) / 2.0f,
                                       (x[1] - x[3] + x[5] + x[7]) / 2.0f};
        std::array<float, 2> band{};
        for (size_t ch = 0; ch < 2; ++ch)
        {
            auto& c = channels[ch];
            c.highCut = (1.0f - highLane[s]) * out[ch] + highLane[s] * c.highCut;
            c.lowCut = (1.0f - lowLane[s]) * c.highCut + lowLane[s] * c.lowCut;
            band[ch] = c.highCut - c.lowCut;
        }
        const float mid = (band[0] + band[1]) / 2.0f;
        const float side = widthLane[s] / 100.0f * (band[0] - band[1]) / 2.0f;
        left[s] = l + (mid + side - l) * m;
        right[s] = r + (mid - side - r) * m;
    }
}

} // namespace rasmet
