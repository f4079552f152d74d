#include "dsp/StereoDcBlocker.h"

#include "dsp/Simd.h"

namespace rasmet
{

void StereoDcBlocker::process(float* left, float* right, int n) noexcept
{
    float inLeft = input[0], inRight = input[1], outLeft = output[0], outRight = output[1];
    int s = 0;
#if CORVEL_SSE2
    // Four frames a round. The recurrence is one chain of a multiply and an add whatever the width;
    // pairing the channels in one register halves the work around it, so that what follows the
    // blocker overlaps its chain. Every register holds a frame twice: [left right left right].
    const __m128 a = _mm_set1_ps(coefficient);
    __m128 y = _mm_setr_ps(outLeft, outRight, outLeft, outRight);
    __m128 previous = _mm_setr_ps(inLeft, inRight, inLeft, inRight);
    for (; s + 4 <= n; s += 4)
    {
        const __m128 l = _mm_loadu_ps(left + s);
        const __m128 r = _mm_loadu_ps(right + s);
        const __m128 frames01 = _mm_unpacklo_ps(l, r); // l0 r0 l1 r1
        const __m128 frames23 = _mm_unpackhi_ps(l, r); // l2 r2 l3 r3
        const __m128 before01 = _mm_movelh_ps(previous, frames01);
        const __m128 before23 = _mm_shuffle_ps(frames01, frames23, _MM_SHUFFLE(1, 0, 3, 2));
        const __m128 step01 = _mm_sub_ps(frames01, before01);
        const __m128 step23 = _mm_sub_ps(frames23, before23);
        previous = _mm_movehl_ps(frames23, frames23);

        const __m128 y0 = _mm_add_ps(_mm_movelh_ps(step01, step01), _mm_mul_ps(a, y));
        const __m128 y1 = _mm_add_ps(_mm_movehl_ps(step01, step01), _mm_mul_ps(a, y0));
        const __m128 y2 = _mm_add_ps(_mm_movelh_ps(step23, step23), _mm_mul_ps(a, y1));
        y = _mm_add_ps(_mm_movehl_ps(step23, step23), _mm_mul_ps(a, y2));

        const __m128 lefts01 = _mm_unpacklo_ps(y0, y1); // y0l y1l y0r y1r
        const __m128 lefts23 = _mm_unpacklo_ps(y2, y);
        _mm_storeu_ps(left + s, _mm_movelh_ps(lefts01, lefts23));
        _mm_storeu_ps(right + s, _mm_movehl_ps(lefts23, lefts01));
    }
    if (s > 0)
    {
        inLeft = _mm_cvtss_f32(previous);
        inRight = _mm_cvtss_f32(_mm_shuffle_ps(previous, previous, _MM_SHUFFLE(1, 1, 1, 1)));
        outLeft = _mm_cvtss_f32(y);
        outRight = _mm_cvtss_f32(_mm_shuffle_ps(y, y, _MM_SHUFFLE(1, 1, 1, 1)));
    }
#endif
    for (; s < n; ++s)
    {
        outLeft = left[s] - inLeft + coefficient * outLeft;
        outRight = right[s] - inRight + coefficient * outRight;
        inLeft = left[s];
        inRight = right[s];
        left[s] = outLeft;
        right[s] = outRight;
    }
    input = {inLeft, inRight};
    output = {outLeft, outRight};
}

} // namespace rasmet
