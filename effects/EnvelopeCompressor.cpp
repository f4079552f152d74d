#include "effects/EnvelopeCompressor.h"

#include "dsp/Simd.h"

namespace rasmet
{
namespace
{
CORVEL_ALWAYS_INLINE void fastGains(const float* envs, float* gains, int n, float exponent, float threshold,
                                    float inverse) noexcept
{
    // Envelopes and threshold are non-negative, so their bit patterns order like their values and
    // the choice below is made by masks, which keeps the loop free of branches.
    using namespace fastMathDetail;
    const std::int32_t tBits = bitsOf(threshold), oneBits = bitsOf(1.0f);
    std::int32_t loudest = 0;
    for (int i = 0; i < n; ++i)
        loudest = std::max(loudest, bitsOf(envs[i]));
    if (loudest < tBits)
    {
        std::fill_n(gains, n, 1.0f); // the whole run below the threshold
        return;
    }
    for (int i = 0; i < n; ++i)
    {
        const std::int32_t below = belowMask(bitsOf(envs[i]), tBits);
        // Below the threshold the power is worked out on 1 instead, so that it stays finite.
        const float above = floatOf((bitsOf(envs[i] * inverse) & ~below) | (oneBits & below));
        const float power = fastExp(exponent * fastLog(above));
        gains[i] = floatOf((bitsOf(power) & ~below) | (oneBits & below));
    }
}
} // namespace

void EnvelopeCompressor::fastGainsOf(const float* envs, float* gains, int n) const noexcept
{
    // In locals: the gains could alias the members, which would keep the loop from vectorising.
    const float exponent = ratioInverse - 1.0f;
    const float knee = threshold;
    const float inverse = thresholdInverse;
    runWidest([=](auto) CORVEL_ALWAYS_INLINE_LAMBDA { fastGains(envs, gains, n, exponent, knee, inverse); });
}

} // namespace rasmet
