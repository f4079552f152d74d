#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace rasmet
{

// Inline curves for the per-sample waveshapers, feedback saturators and the diode solver, within float
// rounding of the library's functions at a fraction of their cost.

namespace fastMathDetail
{
inline std::int32_t bitsOf(float x) noexcept
{
    std::int32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

inline float floatOf(std::int32_t bits) noexcept
{
    float x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

// All ones when a < b, else 0, for the bit patterns of non-negative floats (which order like the
// values). Arithmetic rather than a comparison: the compiler turns comparisons into branches along
// which it folds constants, and a loop with branches no longer vectorises.
inline std::int32_t belowMask(std::int32_t a, std::int32_t b) noexcept
{
    return (a - b) >> 31;
}

// The smaller of two non-negative floats.
inline float smallerOf(float a, float b) noexcept
{
    const std::int32_t ab = bitsOf(a), bb = bitsOf(b);
    return floatOf(bb + ((ab - bb) & belowMask(ab, bb)));
}
} // namespace fastMathDetail

// These functions decide without comparisons (see belowMask), so that loops of them vectorise.

// For x from -87 up; above 88 the result overflows towards infinity. The range is enforced on the
// integer exponent, because a clamp on x would keep loops of exponentials from vectorising.
inline float fastExp(float x) noexcept
{
    constexpr float log2e = 1.44269504088896341f;
    constexpr float ln2High = 0.693359375f;
    constexpr float ln2Low = -2.12194440e-4f;
    // Adding 1.5 x 2^23 rounds to the nearest integer n and leaves it in the low mantissa bits.
    constexpr float roundingShift = 12582912.0f;
    const float shifted = x * log2e + roundingShift;
    std::int32_t n;
    std::memcpy(&n, &shifted, sizeof n);
    n -= 0x4B400000;
    n = n < -126 ? -126 : n;
    n = n > 127 ? 127 : n;
    const auto fn = static_cast<float>(n);
    const float r = x - fn * ln2High - fn * ln2Low;
    // The polynomial in Estrin's form: shorter dependency chains than Horner's.
    const float r2 = r * r;
    const float low = 5.0000001201e-1f + 1.6666665459e-1f * r;
    const float mid = 4.1665795894e-2f + 8.3334519073e-3f * r;
    const float high = 1.3981999507e-3f + 1.9875691500e-4f * r;
    const float p = low + r2 * (mid + r2 * high);
    const float er = p * r2 + r + 1.0f;
    const auto bits = static_cast<std::uint32_t>(n + 127) << 23;
    float scale;
    std::memcpy(&scale, &bits, sizeof scale);
    return er * scale;
}

// The series below 0.625, the exponential form above. Both are evaluated and one is picked (audio
// crosses the threshold too often to predict a branch). Large arguments overflow the exponential to
// infinity, which gives exactly 1.
inline float fastTanh(float x) noexcept
{
    using namespace fastMathDetail;
    const float ax = std::abs(x);
    const std::int32_t useSeries = belowMask(bitsOf(ax), bitsOf(0.625f));
    // The series argument held at 0.625 in magnitude, so that the unused series stays finite.
    const float xs = std::copysign(smallerOf(ax, 0.625f), x);
    const float z = xs * xs;
    float p = -5.70498872745e-3f;
    p = p * z + 2.06390887954e-2f;
    p = p * z - 5.37397155531e-2f;
    p = p * z + 1.33314422036e-1f;
    p = p * z - 3.33332819422e-1f;
    const float series = p * z * xs + xs;
    const float exponential = std::copysign(1.0f - 2.0f / (fastExp(2.0f * ax) + 1.0f), x);
    const float weight = floatOf(bitsOf(1.0f) & useSeries);
    return exponential + weight * (series - exponential);
}

// Natural logarithm of a positive normal float.
inline float fastLog(float x) noexcept
{
    using namespace fastMathDetail;
    std::int32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    // x = m 2^e with m in [sqrt(1/2), sqrt(2)).
    std::int32_t e = ((bits >> 23) & 0xff) - 126;
    bits = (bits & 0x007fffff) | 0x3f000000;
    float m;
    std::memcpy(&m, &bits, sizeof m);
    const std::int32_t belowRootHalf = belowMask(bitsOf(m), bitsOf(0.707106781186547524f));
    e += belowRootHalf;
    m = m + floatOf(bitsOf(m) & belowRootHalf) - 1.0f;
    const float z = m * m;
    float y = 7.0376836292e-2f;
    y = y * m - 1.1514610310e-1f;
    y = y * m + 1.1676998740e-1f;
    y = y * m - 1.2420140846e-1f;
    y = y * m + 1.4249322787e-1f;
    y = y * m - 1.6668057665e-1f;
    y = y * m + 2.0000714765e-1f;
    y = y * m - 2.4999993993e-1f;
    y = y * m + 3.3333331174e-1f;
    y = y * m * z;
    const auto fe = static_cast<float>(e);
    y += -2.12194440e-4f * fe;
    y += -0.5f * z;
    return m + y + 0.693359375f * fe;
}

// Square root of a positive normal float, from the classic inverse square root estimate and three
// Newton steps. Unlike std::sqrt it never reports to errno, so loops using it still vectorise.
inline float fastSqrt(float x) noexcept
{
    std::int32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    bits = 0x5f375a86 - (bits >> 1);
    float y;
    std::memcpy(&y, &bits, sizeof y);
    const float halfX = 0.5f * x;
    // Written out: a loop here would keep loops around this function from vectorising.
    y = y * (1.5f - halfX * y * y);
    y = y * (1.5f - halfX * y * y);
    y = y * (1.5f - halfX * y * y);
    return x * y;
}

// asinh of a non-negative value; near zero its error is absolute (about 1e-7), not relative.
inline float fastAsinh(float x) noexcept
{
    return fastLog(x + fastSqrt(x * x + 1.0f));
}

// tan for |x| <= pi / 4, by an odd polynomial; within about 2 ulp.
inline float fastTanQuarter(float x) noexcept
{
    const float z = x * x;
    float p = 9.38540185543e-3f;
    p = p * z + 3.11992232697e-3f;
    p = p * z + 2.44301354525e-2f;
    p = p * z + 5.34112807005e-2f;
    p = p * z + 1.33387994085e-1f;
    p = p * z + 3.33331568548e-1f;
    return p * z * x + x;
}

// atan by reduction to |x| <= tan(pi / 8) and an odd polynomial; within about 2 ulp.
inline float fastAtan(float x) noexcept
{
    constexpr float halfPi = 1.57079632679f;
    constexpr float quarterPi = 0.78539816340f;
    const float a = std::abs(x);
    float offset = 0.0f;
    float r = a;
    if (a > 2.414213562373095f)
    {
        offset = halfPi;
        r = -1.0f / a;
    }
    else if (a > 0.4142135623730950f)
    {
        offset = quarterPi;
        r = (a - 1.0f) / (a + 1.0f);
    }
    const float z = r * r;
    const float y =
        offset +
        (((8.05374449538e-2f * z - 1.38776856032e-1f) * z + 1.99777106478e-1f) * z - 3.33329491539e-1f) * z *
            r +
        r;
    return x < 0.0f ? -y : y;
}

// fastAtan with its reduction chosen by bit masks rather than branches (see belowMask), so that
// loops of it vectorise; the same results as fastAtan.
inline float fastAtanSelected(float x) noexcept
{
    using namespace fastMathDetail;
    constexpr float halfPi = 1.57079632679f;
    constexpr float quarterPi = 0.78539816340f;
    const float a = std::abs(x);
    const std::int32_t bits = bitsOf(a);
    const std::int32_t large = belowMask(bitsOf(2.414213562373095f), bits);
    const std::int32_t middle = belowMask(bitsOf(0.4142135623730950f), bits);
    const auto pick = [](std::int32_t mask, float yes, float no)
    { return floatOf((bitsOf(yes) & mask) | (bitsOf(no) & ~mask)); };
    const float r = pick(large, -1.0f / a, pick(middle, (a - 1.0f) / (a + 1.0f), a));
    const float offset = pick(large, halfPi, pick(middle, quarterPi, 0.0f));
    const float z = r * r;
    const float y =
        offset +
        (((8.05374449538e-2f * z - 1.38776856032e-1f) * z + 1.99777106478e-1f) * z - 3.33329491539e-1f) * z *
            r +
        r;
    // y >= 0; it takes the sign of x, but a negative zero gives a positive one, as fastAtan's does.
    const std::int32_t negative = (bitsOf(x) >> 31) & belowMask(0, bits);
    return floatOf(bitsOf(y) ^ (negative & static_cast<std::int32_t>(0x80000000u)));
}

// sin in double precision for x from 0 to a few thousand: a reduction by pi / 2 in two parts and the
// classic minimax kernels, within about one ulp of the library's sin (rounded to float, the same
// value but for the rarest ties). The quadrant is chosen by exact arithmetic rather than branches, so
// that loops of it vectorise.
inline double fastSin(double x) noexcept
{
    constexpr double twoOverPi = 6.36619772367581382433e-01;
    constexpr double halfPiHigh = 1.57079632673412561417e+00; // 33 bits: k x halfPiHigh is exact
    constexpr double halfPiLow = 6.07710050650619224932e-11;
    constexpr double roundingShift = 6755399441055744.0; // 1.5 x 2^52
    const double k = (x * twoOverPi + roundingShift) - roundingShift;
    const double r = (x - k * halfPiHigh) - k * halfPiLow;
    const double z = r * r;
    const double sinPart =
        2.75573137070700676789e-06 + z * (-2.50507602534068634195e-08 + z * 1.58969099521155010221e-10);
    const double sinR =
        r + z * r *
                (-1.66666666666666324348e-01 +
                 z * (8.33333333332248946124e-03 + z * (-1.98412698298579493134e-04 + z * sinPart)));
    const double cosPart =
        -2.75573143513906633035e-07 + z * (2.08757232129817482790e-09 + z * -1.13596475577881948265e-11);
    const double cosSeries =
        z * (4.16666666666666019037e-02 +
             z * (-1.38888888888741095749e-03 + z * (2.48015872894767294178e-05 + z * cosPart)));
    const double half = 0.5 * z;
    const double w = 1.0 - half;
    const double cosR = w + (((1.0 - w) - half) + z * cosSeries);
    // k >= 0 is a whole number: floor(k / 2) and floor(k / 4) by rounding just below the halves and
    // quarters; every product and sum below is exact.
    const double halves = ((k * 0.5 - 0.25) + roundingShift) - roundingShift;
    const double quarters = ((k * 0.25 - 0.375) + roundingShift) - roundingShift;
    const double odd = k - 2.0 * halves;                 // 0 or 1: the cosine kernel
    const double upperHalf = (k - 4.0 * quarters) - odd; // 0 or 2: the negative half turn
    const double magnitude = odd * cosR + (1.0 - odd) * sinR;
    return magnitude * (1.0 - upperHalf);
}

} // namespace rasmet
