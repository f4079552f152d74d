/*
 * Filters two channels in place through four one-pole low-passes each, then blends the result with
 * the input. The settings come as lanes with one value per frame, or as steady lanes of which the
 * first value serves the whole chunk. The filter states carry over from chunk to chunk in
 * channels, and prepare must run first because it derives the air coefficient from the sample
 * rate.
 */
#include "effects/StudioTone.h"

#include "dsp/OnePole.h"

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
    // Subtracting the low-passed part leaves the highs, which makes this the low cut.
    const float h = e - onePoleLowPass(c.lowCut, e, lowCut);
    // The shelf adds a scaled copy of the lows: body 1 changes nothing, 2 doubles them and 0 takes
    // them out.
    const float y1 = h + (body - 1.0f) * onePoleLowPass(c.bass, h, bodyFreq);
    const float y2 = y1 + (air - 1.0f) * (y1 - onePoleLowPass(c.air, y1, airCoefficient));
    return onePoleLowPass(c.highCut, y2, highCut);
}

template <bool held>
void StudioTone::run(float* left, float* right, int n, const StudioLanes& lanes,
                     RampSmoother& toneOn) noexcept
{
    const float* highCutLane = lanes.lane(StudioRow::tone);
    const float* bodyLane = lanes.lane(StudioRow::body);
    const float* airLane = lanes.lane(StudioRow::air);
    const float* lowCutLane = lanes.lane(StudioRow::lowCut);
    const float* bodyFreqLane = lanes.lane(StudioRow::bodyFreq);
    const float* mixLane = lanes.lane(StudioRow::toneMix);
    // Held lanes come from registers instead of memory; the arithmetic is the same. The states live
    // in locals for the chunk, off the members' memory on the recurrences' paths.
    auto a = channels[0], b = channels[1];
    for (int s = 0; s < n; ++s)
    {
        const int i = held ? 0 : s;
        const float lowCut = lowCutLane[i], bodyFreq = bodyFreqLane[i], body = bodyLane[i], air = airLane[i];
        const float highCut = highCutLane[i];
        // The switch ramp ticks once per frame, not per channel, so both sides get the same blend.
        const float mix = mixLane[i] / 100.0f * toneOn.tick();
        const float l = left[s];
        const float r = right[s];
        left[s] = l + (processChannel(a, l, lowCut, bodyFreq, body, air, highCut) - l) * mix;
        right[s] = r + (processChannel(b, r, lowCut, bodyFreq, body, air, highCut) - r) * mix;
    }
    // Without this copy back the next chunk would start from old filter states and click.
    channels[0] = a;
    channels[1] = b;
}

void StudioTone::process(float* left, float* right, int n, const StudioLanes& lanes,
                         RampSmoother& toneOn) noexcept
{
    using R = StudioRow;
    // All six lanes that run reads must be steady; one moving lane needs the per-frame form.
    if (lanes.isSteady(R::tone) && lanes.isSteady(R::body) && lanes.isSteady(R::air) &&
        lanes.isSteady(R::lowCut) && lanes.isSteady(R::bodyFreq) && lanes.isSteady(R::toneMix))
        run<true>(left, right, n, lanes, toneOn);
    else
        run<false>(left, right, n, lanes, toneOn);
}

} // namespace rasmet
