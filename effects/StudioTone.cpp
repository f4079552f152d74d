#include "effects/StudioTone.h"

#include "effects/OnePole.h"

namespace rasmet
{

void StudioTone::prepare(double sampleRate) noexcept
{
    airCoefficient = onePoleCoefficient(4500.0, sampleRate);
    reset();
}

void StudioTone::reset() noexcept
{
    channels.fill({});
}

bool StudioTone::isClear() const noexcept
{
    for (const auto& c : channels)
        if (c.lowCut != 0.0f || c.bass != 0.0f || c.air != 0.0f || c.highCut != 0.0f)
            return false;
    return true;
}

float StudioTone::processChannel(Channel& c, float e, float lowCut, float bodyFreq, float body, float air,
                                 float highCut) const noexcept
{
    const float h = e - onePoleLowPass(c.lowCut, e, lowCut);
    const float y1 = h + (body - 1.0f) * onePoleLowPass(c.bass, h, bodyFreq);
    const float y2 = y1 + (air - 1.0f) * (y1 - onePoleLowPass(c.air, y1, airCoefficient));
    return onePoleLowPass(c.highCut, y2, highCut);
}

void StudioTone::process(float* left, float* right, int n, const StudioLanes& lanes,
                         RampSmoother& toneOn) noexcept
{
    const float* highCut = lanes.lane(StudioRow::tone);
    const float* body = lanes.lane(StudioRow::body);
    const float* air = lanes.lane(StudioRow::air);
    const float* lowCut = lanes.lane(StudioRow::lowCut);
    const float* bodyFreq = lanes.lane(StudioRow::bodyFreq);
    const float* mixLane = lanes.lane(StudioRow::toneMix);

    for (int s = 0; s < n; ++s)
    {
        const float mix = mixLane[s] / 100.0f * toneOn.tick();
        const float l = left[s];
        const float r = right[s];
        left[s] =
            l +
            (processChannel(channels[0], l, lowCut[s], bodyFreq[s], body[s], air[s], highCut[s]) - l) * mix;
        right[s] =
            r +
            (processChannel(channels[1], r, lowCut[s], bodyFreq[s], body[s], air[s], highCut[s]) - r) * mix;
    }
}

} // namespace rasmet
