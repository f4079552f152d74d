#include "engine/RecordingReads.h"

namespace rasmet::recordingReads
{

float atEdge(const Recording& r, int channel, double position) noexcept
{
    return r.interpolatedAt(channel, position);
}

#if CORVEL_HAS_WIDE_BUILD
namespace
{
// The taps of frames a and a + 4, in the low and high halves.
CORVEL_WIDE_BUILD CORVEL_ALWAYS_INLINE __m256 tapsOf(const float* d, const int* offset, int a) noexcept
{
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(d + offset[a])),
                                _mm_loadu_ps(d + offset[a + 4]), 1);
}
} // namespace

CORVEL_WIDE_BUILD void decodeMono24(WideBuild, const std::uint8_t* frame, int span, float* out,
                                    const std::uint8_t* end) noexcept
{
    // Each 32-bit lane takes a sample's three bytes into its top three, and the arithmetic shift
    // brings the value down with its sign: raw24's word, without the next sample's byte.
    const __m256i spread = _mm256_setr_epi8(-1, 0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0, 1, 2,
                                            -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11);
    int j = 0;
    // The second load of a step reads 16 bytes from 12 bytes in.
    for (; j + 8 <= span && end - (frame + 3 * j) >= 28; j += 8)
    {
        const auto* p = frame + 3 * j;
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 12));
        const __m256i words =
            _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1), spread);
        _mm256_storeu_ps(out + j, _mm256_cvtepi32_ps(_mm256_srai_epi32(words, 8)));
    }
    for (; j < span; ++j)
        out[j] = raw24(frame + 3 * j);
}

// Eight frames at a time: the taps of frames f and f + 4 share a register, and a transpose within
// each half makes them lanes. The arithmetic is catmullRom's, operation for operation.
CORVEL_WIDE_BUILD void interpolateRun(WideBuild, const float* d, const int* offset, const float* t, int n,
                                      float scale, float* out) noexcept
{
    int f = 0;
    const __m256 half = _mm256_set1_ps(0.5f);
    const __m256 two = _mm256_set1_ps(2.0f);
    const __m256 three = _mm256_set1_ps(3.0f);
    const __m256 four = _mm256_set1_ps(4.0f);
    const __m256 five = _mm256_set1_ps(5.0f);
    const __m256 scaled = _mm256_set1_ps(scale);
    for (; f + 8 <= n; f += 8)
    {
        const __m256 r0 = tapsOf(d, offset, f);
        const __m256 r1 = tapsOf(d, offset, f + 1);
        const __m256 r2 = tapsOf(d, offset, f + 2);
        const __m256 r3 = tapsOf(d, offset, f + 3);
        const __m256 low01 = _mm256_unpacklo_ps(r0, r1);
        const __m256 high01 = _mm256_unpackhi_ps(r0, r1);
        const __m256 low23 = _mm256_unpacklo_ps(r2, r3);
        const __m256 high23 = _mm256_unpackhi_ps(r2, r3);
        const __m256 y0 = _mm256_shuffle_ps(low01, low23, _MM_SHUFFLE(1, 0, 1, 0));
        const __m256 y1 = _mm256_shuffle_ps(low01, low23, _MM_SHUFFLE(3, 2, 3, 2));
        const __m256 y2 = _mm256_shuffle_ps(high01, high23, _MM_SHUFFLE(1, 0, 1, 0));
        const __m256 y3 = _mm256_shuffle_ps(high01, high23, _MM_SHUFFLE(3, 2, 3, 2));
        const __m256 x = _mm256_loadu_ps(t + f);
        const __m256 cubic =
            _mm256_sub_ps(_mm256_add_ps(_mm256_mul_ps(three, _mm256_sub_ps(y1, y2)), y3), y0);
        const __m256 square =
            _mm256_sub_ps(_mm256_add_ps(_mm256_sub_ps(_mm256_mul_ps(two, y0), _mm256_mul_ps(five, y1)),
                                        _mm256_mul_ps(four, y2)),
                          y3);
        const __m256 linear = _mm256_add_ps(_mm256_sub_ps(y2, y0),
                                            _mm256_mul_ps(x, _mm256_add_ps(square, _mm256_mul_ps(x, cubic))));
        const __m256 value = _mm256_add_ps(y1, _mm256_mul_ps(_mm256_mul_ps(half, x), linear));
        _mm256_storeu_ps(out + f, _mm256_mul_ps(value, scaled));
    }
    interpolateRun(d, offset + f, t + f, n - f, scale, out + f);
}
#endif

} // namespace rasmet::recordingReads
