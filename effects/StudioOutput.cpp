#include "effects/StudioOutput.h"

#include <algorithm>
#include <cmath>

namespace rasmet
{

void StudioOutput::prepare(double sampleRate, int largestChunk)
{
    const int chunk = std::max(1, largestChunk);
    stride = static_cast<size_t>((chunk + 3) / 4 * 4);
    preLimiter.assign(2 * stride, 0.0f);
    limiter.prepare(sampleRate);
}

void StudioOutput::reset() noexcept
{
    limiter.reset(); // also ends its output-gain glide
}

void StudioOutput::setLimiter(float ceilingDb, float releaseMs) noexcept
{
    limiter.setThreshold(ceilingDb);
    limiter.setRelease(std::max(0.001f, releaseMs));
}

void StudioOutput::limit(float* left, float* right, int n) noexcept
{
    limiter.process(left, right, n, exact);
}

void StudioOutput::limitSilence(float* left, float* right, int n) noexcept
{
    if (limiter.isGliding())
        limit(left, right, n);
}

void StudioOutput::process(float* left, float* right, int n, const StudioLanes& lanes,
                           RampSmoother& limiterOn, const float* dryLeft, const float* dryRight) noexcept
{
    const float* fxMix = lanes.lane(StudioRow::fxMix);
    const float* width = lanes.lane(StudioRow::width);
    const float* gain = lanes.lane(StudioRow::output);
    const float* pan = lanes.lane(StudioRow::pan);
    float* preLeft = preLimiter.data();
    float* preRight = preLimiter.data() + stride;

    for (int s = 0; s < n; ++s)
    {
        const float wet = fxMix[s] / 100.0f;
        float l = dryLeft[s] + (left[s] - dryLeft[s]) * wet;
        float r = dryRight[s] + (right[s] - dryRight[s]) * wet;
        const float mid = (l + r) / 2.0f;
        const float side = (l - r) / 2.0f * width[s] / 100.0f;
        const float p = pan[s] / 100.0f;
        l = (mid + side) * gain[s] * (p > 0.0f ? 1.0f - p : 1.0f);
        r = (mid - side) * gain[s] * (p < 0.0f ? 1.0f + p : 1.0f);
        left[s] = preLeft[s] = l;
        right[s] = preRight[s] = r;
    }

    limit(left, right, n);

    for (int s = 0; s < n; ++s)
    {
        const float on = limiterOn.tick();
        left[s] = std::clamp(preLeft[s] + (left[s] - preLeft[s]) * on, -clipLevel, clipLevel);
        right[s] = std::clamp(preRight[s] + (right[s] - preRight[s]) * on, -clipLevel, clipLevel);
    }
}

} // namespace rasmet
