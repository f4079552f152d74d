/*
 * Finishes the chain in place: blends the effects with the dry signal, applies width, gain and
 * balance, then limits and clips. The limited path keeps an unlimited copy of the chunk, runs the
 * limiter and crossfades between the two, so the limiter can fade in or out. The other path clips
 * straight after the gain stage and leaves the limiter's state alone. Both need the parameter
 * lanes already filled for the chunk.
 */
#include "effects/StudioOutput.h"

#include "dsp/Simd.h"

#include <algorithm>
#include <cmath>

namespace rasmet
{

void StudioOutput::prepare(double sampleRate, int largestChunk)
{
    const int chunk = std::max(1, largestChunk);
    // Rounds up to a multiple of four samples: 513 becomes 516 and 512 stays. The buffer holds the
    // left copy, then the right from stride on, so a chunk must not be longer than the prepared
    // size.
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
    // Silence needs the limiter only while it reports a glide; otherwise the buffers are left as
    // they are.
    if (limiter.isGliding())
        limit(left, right, n);
}

namespace
{
// The clip just below full scale; std::clamp's value for every input, in a form that vectorises.
inline float clipped(float x) noexcept
{
    return std::min(std::max(x, -StudioOutput::clipLevel), StudioOutput::clipLevel);
}

// FX Dry / Wet, width, gain and balance of one sample.
struct OutputControls
{
    float wet, width, gain, pan;

    void apply(float dryLeft, float dryRight, float& left, float& right) const noexcept
    {
        const float l = dryLeft + (left - dryLeft) * wet;
        const float r = dryRight + (right - dryRight) * wet;
        const float mid = (l + r) / 2.0f;
        // Width is a percentage of the side signal: 100 keeps the stereo image, 0 gives mono. With
        // l = 1, r = 0 and width 200, mid is 0.5 and side 1, giving 1.5 and -0.5 before gain and
        // balance.
        const float side = (l - r) / 2.0f * width / 100.0f;
        const float p = pan / 100.0f;
        // Balance only attenuates the opposite side: pan 25 scales left by 0.75 and leaves right
        // at 1, and at 0 neither changes.
        left = (mid + side) * gain * (p > 0.0f ? 1.0f - p : 1.0f);
        right = (mid - side) * gain * (p < 0.0f ? 1.0f + p : 1.0f);
    }
};

#if CORVEL_SSE2
// The held, clipped output stage four samples at a time, the same operations in the same order
// (x / 2 is x x 0.5 exactly; max then min is std::clamp's value for every input, NaN included).
// Returns how many samples it did.
int clippedOutputInFours(float* left, float* right, int n, const OutputControls& held, const float* dryLeft,
                         const float* dryRight) noexcept
{
    const float p = held.pan / 100.0f;
    const __m128 wet = _mm_set1_ps(held.wet);
    const __m128 width = _mm_set1_ps(held.width);
    const __m128 gain = _mm_set1_ps(held.gain);
    const __m128 leftShare = _mm_set1_ps(p > 0.0f ? 1.0f - p : 1.0f);
    const __m128 rightShare = _mm_set1_ps(p < 0.0f ? 1.0f + p : 1.0f);
    const __m128 half = _mm_set1_ps(0.5f);
    const __m128 hundred = _mm_set1_ps(100.0f);
    const __m128 low = _mm_set1_ps(-StudioOutput::clipLevel);
    const __m128 high = _mm_set1_ps(StudioOutput::clipLevel);
    int s = 0;
    // Takes whole groups of four only: with n = 10 this does samples 0 to 7 and returns 8, and the
    // caller's scalar loop finishes 8 and 9.
    for (; s + 4 <= n; s += 4)
    {
        const __m128 dl = _mm_loadu_ps(dryLeft + s);
        const __m128 dr = _mm_loadu_ps(dryRight + s);
        const __m128 l = _mm_add_ps(dl, _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(left + s), dl), wet));
        const __m128 r = _mm_add_ps(dr, _mm_mul_ps(_mm_sub_ps(_mm_loadu_ps(right + s), dr), wet));
        const __m128 mid = _mm_mul_ps(_mm_add_ps(l, r), half);
        const __m128 side = _mm_div_ps(_mm_mul_ps(_mm_mul_ps(_mm_sub_ps(l, r), half), width), hundred);
        const __m128 outLeft = _mm_mul_ps(_mm_mul_ps(_mm_add_ps(mid, side), gain), leftShare);
        const __m128 outRight = _mm_mul_ps(_mm_mul_ps(_mm_sub_ps(mid, side), gain), rightShare);
        // These max and min instructions return their second operand when either is NaN, so the
        // sample must stay second for a NaN to pass through as in the scalar clip.
        _mm_storeu_ps(left + s, _mm_min_ps(high, _mm_max_ps(low, outLeft)));
        _mm_storeu_ps(right + s, _mm_min_ps(high, _mm_max_ps(low, outRight)));
    }
    return s;
}
#endif

// The output stage over a chunk, into `outLeft` and `outRight` (with `clip`, clipped into left and
// right instead). Held lanes are read once, before the loop, so that it vectorises; the arithmetic
// is the same.
template <bool clip>
inline void outputStage(float* left, float* right, int n, const StudioLanes& lanes, const float* dryLeft,
                        const float* dryRight, float* outLeft, float* outRight) noexcept
{
    using R = StudioRow;
    const float* fxMix = lanes.lane(R::fxMix);
    const float* width = lanes.lane(R::width);
    const float* gain = lanes.lane(R::output);
    const float* pan = lanes.lane(R::pan);
    const auto store = [&](int s, float l, float r)
    {
        if (clip)
        {
            left[s] = clipped(l);
            right[s] = clipped(r);
        }
        else
        {
            left[s] = outLeft[s] = l;
            right[s] = outRight[s] = r;
        }
    };
    if (lanes.isSteady(R::fxMix) && lanes.isSteady(R::width) && lanes.isSteady(R::output) &&
        lanes.isSteady(R::pan))
    {
        const OutputControls held{fxMix[0] / 100.0f, width[0], gain[0], pan[0]};
        int s = 0;
#if CORVEL_SSE2
        if (clip)
            s = clippedOutputInFours(left, right, n, held, dryLeft, dryRight);
#endif
        for (; s < n; ++s)
        {
            float l = left[s], r = right[s];
            held.apply(dryLeft[s], dryRight[s], l, r);
            store(s, l, r);
        }
        return;
    }
    for (int s = 0; s < n; ++s)
    {
        float l = left[s], r = right[s];
        OutputControls{fxMix[s] / 100.0f, width[s], gain[s], pan[s]}.apply(dryLeft[s], dryRight[s], l, r);
        store(s, l, r);
    }
}
} // namespace

void StudioOutput::process(float* left, float* right, int n, const StudioLanes& lanes,
                           RampSmoother& limiterOn, const float* dryLeft, const float* dryRight) noexcept
{
    float* preLeft = preLimiter.data();
    float* preRight = preLimiter.data() + stride;
    outputStage<false>(left, right, n, lanes, dryLeft, dryRight, preLeft, preRight);

    limit(left, right, n);

    for (int s = 0; s < n; ++s)
    {
        const float on = limiterOn.tick();
        // An on of 0 gives the unlimited copy and 1 the limited sample. The blend can still exceed
        // the clip level: copy 1.4 and limited 0.9 at on = 0.5 make 1.15, so the clip comes last.
        left[s] = std::clamp(preLeft[s] + (left[s] - preLeft[s]) * on, -clipLevel, clipLevel);
        right[s] = std::clamp(preRight[s] + (right[s] - preRight[s]) * on, -clipLevel, clipLevel);
    }
}

void StudioOutput::processUnlimited(float* left, float* right, int n, const StudioLanes& lanes,
                                    const float* dryLeft, const float* dryRight) noexcept
{
    // The null outputs are never written, since the clipping form stores into left and right only.
    outputStage<true>(left, right, n, lanes, dryLeft, dryRight, nullptr, nullptr);
}

} // namespace rasmet
