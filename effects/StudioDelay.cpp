#include "effects/StudioDelay.h"

#include "effects/FastMath.h"

#include <algorithm>
#include <cmath>

namespace rasmet
{
namespace
{
constexpr double lineSeconds = 4.1;
constexpr double timeRampSeconds = 0.05;
} // namespace

double studioDelaySeconds(const StudioEffectSettings& settings) noexcept
{
    static constexpr std::array<double, 6> beats{0.25, 0.5, 0.75, 1.0, 1.5, 2.0};
    const int sync = std::clamp(settings.delaySync, 0, 6);
    if (sync == 0)
        return settings.values[rowIndex(StudioRow::delayTime)] / 1000.0;
    return beats[static_cast<size_t>(sync - 1)] * 60.0 / std::clamp(settings.tempo, 30.0, 300.0);
}

void StudioDelay::prepare(double sampleRate, double delaySeconds)
{
    rate = sampleRate;
    for (auto& c : channels)
        c.line.setMaximumDelay(lineSeconds, sampleRate);
    delaySamples.setRampLength(timeRampSeconds, sampleRate);
    delaySamples.setCurrentAndTarget(static_cast<float>(delaySeconds * sampleRate));
    reset();
}

void StudioDelay::reset() noexcept
{
    for (auto& c : channels)
    {
        c.line.clear();
        c.highCut = 0.0f;
        c.lowCut = 0.0f;
    }
}

bool StudioDelay::isClear() const noexcept
{
    for (const auto& c : channels)
        if (c.highCut != 0.0f || c.lowCut != 0.0f || !c.line.isSilent())
            return false;
    return true;
}

void StudioDelay::setDelaySeconds(double seconds) noexcept
{
    delaySamples.setTarget(static_cast<float>(seconds * rate));
}

void StudioDelay::skip(int n) noexcept
{
    for (auto& c : channels)
        c.line.advance(n);
    delaySamples.skip(n);
}

void StudioDelay::process(float* left, float* right, int n, const StudioLanes& lanes,
                          RampSmoother& delayOn) noexcept
{
    const float* mixLane = lanes.lane(StudioRow::delay);
    const float* feedbackLane = lanes.lane(StudioRow::feedback);
    const float* crossfeedLane = lanes.lane(StudioRow::crossfeed);
    const float* lowLane = lanes.lane(StudioRow::delayLow);
    const float* highLane = lanes.lane(StudioRow::delayHigh);
    const float* colourLane = lanes.lane(StudioRow::delayColour);
    const float* widthLane = lanes.lane(StudioRow::delayWidth);

    for (int s = 0; s < n; ++s)
    {
        const float d = delaySamples.tick();
        const float cf = crossfeedLane[s] / 100.0f;
        const float fb = feedbackLane[s] / 100.0f;
        const float k = 1.0f + 0.03f * colourLane[s];
        const float aH = highLane[s];
        const float aL = lowLane[s];

        std::array<float, 2> echo{};
        for (size_t ch = 0; ch < 2; ++ch)
        {
            auto& c = channels[ch];
            const float e = c.line.read(d);
            c.highCut = (1.0f - aH) * e + aH * c.highCut;
            c.lowCut = aL * c.lowCut + (1.0f - aL) * c.highCut;
            echo[ch] = fastTanh(k * (c.highCut - c.lowCut)) / k;
        }
        const float eL = echo[0];
        const float eR = echo[1];
        const float l = left[s];
        const float r = right[s];
        channels[0].line.write(l + cf * ((l + r) / 2.0f - l) + fb * (eL + cf * (eR - eL)));
        channels[1].line.write((1.0f - cf) * r + fb * (eR + cf * (eL - eR)));

        const float mid = (eL + eR) / 2.0f;
        const float side = widthLane[s] / 100.0f * (eL - eR) / 2.0f;
        const float m = mixLane[s] / 100.0f * delayOn.tick();
        left[s] = l + (mid + side - l) * m;
        right[s] = r + (mid - side - r) * m;
    }
}

} // namespace rasmet
