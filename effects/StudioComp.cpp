#include "effects/StudioComp.h"

#include <algorithm>

namespace rasmet
{

void StudioComp::prepare(double sampleRate)
{
    compressor.prepare(sampleRate);
}

void StudioComp::reset() noexcept
{
    compressor.reset();
}

void StudioComp::setParameters(float thresholdDb, float ratio, float attackMs, float releaseMs) noexcept
{
    compressor.setThreshold(thresholdDb);
    compressor.setRatio(std::max(1.0f, ratio));
    compressor.setAttack(std::max(0.0f, attackMs));
    compressor.setRelease(std::max(0.0f, releaseMs));
}

void StudioComp::process(float* left, float* right, int n, const StudioLanes& lanes,
                         RampSmoother& compOn) noexcept
{
    const float* makeup = lanes.lane(StudioRow::compMakeup);
    const float* mixLane = lanes.lane(StudioRow::compress);
    for (int base = 0; base < n; base += block)
    {
        const int m = std::min(block, n - base);
        float* l = left + base;
        float* r = right + base;
        // The envelopes are recurrences, sample by sample; the powers then go over the run at once.
        // Both channels' envelopes in one run, so that the powers go over it in one loop.
        float envelopes[2 * block], gains[2 * block];
        compressor.envelopes(l, r, envelopes, envelopes + m, m);
        compressor.gainsOf(envelopes, gains, 2 * m, exact);
        const float* gainLeft = gains;
        const float* gainRight = gains + m;
        for (int i = 0; i < m; ++i)
        {
            const int s = base + i;
            const float mix = mixLane[s] / 100.0f * compOn.tick();
            l[i] = l[i] + (makeup[s] * (gainLeft[i] * l[i]) - l[i]) * mix;
            r[i] = r[i] + (makeup[s] * (gainRight[i] * r[i]) - r[i]) * mix;
        }
    }
}

} // namespace rasmet
